# Fails when a source file other than the elementary functions' own calls a
# library sine, cosine, tangent, arcsine, arccosine, arctangent, power,
# exponential or logarithm: every result bit must come from the
# computation's own correctly rounded functions.
#
# Usage: cmake -DSOURCE_DIR=<src> -P check_elementary.cmake
set(names sin cos tan asin acos atan atan2 pow exp log sinf cosf asinf atanf powf sinh cosh tanh)
list(JOIN names "|" pattern)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.inc)
set(faults "")
foreach(source IN LISTS sources)
  if(source STREQUAL "solar/elementary.cpp")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")  # comments may name them
    if(code MATCHES "(^|[^A-Za-z0-9_.>])(std::)?(${pattern})[ ]*\\(")
      string(APPEND faults "\n  ${source}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A library elementary function outside solar/elementary.cpp:${faults}")
endif()
