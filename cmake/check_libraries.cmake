# Fails when the program needs a shared library beyond the system's own:
# on Linux the C library and its maths library (and the dynamic loader,
# which is part of the C library), on Windows the system's kernel32.dll and
# msvcrt.dll. A user's machine runs it with nothing else installed. An
# optimised build needs the C library alone; unoptimised, the compiler
# calls the maths library for a square root it would otherwise inline.
#
# Usage: cmake -DREADELF=<readelf> -DPROGRAM=<helio_finder> -P check_libraries.cmake
#        cmake -DOBJDUMP=<objdump> -DPROGRAM=<helio_finder.exe> -P check_libraries.cmake
if(READELF)
  execute_process(COMMAND ${READELF} -d ${PROGRAM}
    OUTPUT_VARIABLE table RESULT_VARIABLE status)
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${table}")
  string(REGEX REPLACE "\\(NEEDED\\)[^[]*\\[([^]]*)\\]" "\\1" needed "${entries}")
  set(allowed "^(libc\\.so\\.6|libm\\.so\\.6|ld-linux[-a-z0-9_]*\\.so\\.[0-9]+)$")
else()
  execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE table RESULT_VARIABLE status)
  string(REGEX MATCHALL "DLL Name: [^\r\n]*" entries "${table}")
  string(REGEX REPLACE "DLL Name: ([^;]*)" "\\1" needed "${entries}")
  string(TOLOWER "${needed}" needed)
  set(allowed "^(kernel32\\.dll|msvcrt\\.dll)$")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not read the libraries ${PROGRAM} needs")
endif()
if(NOT needed)
  message(STATUS "${PROGRAM} needs no shared library")
  return()
endif()
set(others "")
foreach(library IN LISTS needed)
  if(NOT library MATCHES "${allowed}")
    list(APPEND others ${library})
  endif()
endforeach()
list(JOIN needed " " needed_line)
message(STATUS "${PROGRAM} needs ${needed_line}")
if(others)
  list(JOIN others " " others_line)
  message(FATAL_ERROR "${PROGRAM} needs libraries beyond the system's own: ${others_line}")
endif()
