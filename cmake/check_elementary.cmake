# Fails when a source file outside the elementary functions' layer calls a
# library sine, cosine, tangent, arcsine, arccosine, arctangent, power,
# exponential or logarithm, or when any source file calls a library
# converter of decimal text to a number: every result bit must come from
# the computation's own correctly rounded functions, and every answer's
# value from the program's own correctly rounded conversion.
#
# Usage: cmake -DSOURCE_DIR=<src> -P check_elementary.cmake
set(elementary sin cos tan asin acos atan atan2 pow exp log sinf cosf asinf atanf powf
    sinh cosh tanh)
set(converters strtod strtof strtold atof atoi atol strtol strtoll sscanf scanf fscanf
    from_chars stod stof stold istringstream)
list(JOIN elementary "|" elementary_pattern)
list(JOIN converters "|" converter_pattern)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.inc)
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")  # comments may name them
    if(NOT source MATCHES "^elementary/"
       AND code MATCHES "(^|[^A-Za-z0-9_.>])(std::)?(${elementary_pattern})[ ]*\\(")
      string(APPEND faults "\n  ${source}:${number}: ${line} (an elementary function)")
    endif()
    if(code MATCHES "(^|[^A-Za-z0-9_.>])(std::)?(${converter_pattern})[ ]*[(<{ ]")
      string(APPEND faults "\n  ${source}:${number}: ${line} (a converter of decimal text)")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Library routines where the program has its own:${faults}")
endif()
