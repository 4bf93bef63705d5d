# Fails when the Windows program imports a sine, cosine, arcsine, arctangent
# or power from a DLL: the results must not rest on the msvcrt.dll of the
# machine that runs it.
#
# Usage: cmake -DOBJDUMP=<objdump> -DPROGRAM=<helio_finder.exe> -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
  OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT table MATCHES "DLL Name")
  message(FATAL_ERROR "${OBJDUMP} could not read the import table of ${PROGRAM}")
endif()
string(REGEX MATCHALL "[\t ](sin|cos|tan|asin|acos|atan|atan2|pow)[\r\n]" imported "${table}")
if(imported)
  message(FATAL_ERROR "${PROGRAM} imports library elementary functions:${imported}")
endif()
