# The manual page, made at configure time from docs/helio_finder.1.in: the
# version comes from project(), and the list of console failures from the
# table the program's own messages come from.
function(helio_manual output)
  file(STRINGS ${PROJECT_SOURCE_DIR}/src/failure/console_failures.inc rows
       REGEX "^FAILURE_CONSOLE\\(")
  set(list "")
  foreach(row IN LISTS rows)
    # An escaped quote inside a message stands for a quote.
    string(REPLACE "\\\"" "@quote@" row "${row}")
    if(NOT row MATCHES "^FAILURE_CONSOLE\\([A-Za-z]+, ([0-9]+), \"([^\"]*)\", \"([^\"]*)\"\\)$")
      message(FATAL_ERROR "console_failures.inc: a row the manual cannot read:\n${row}")
    endif()
    set(entry "${CMAKE_MATCH_2}")
    if(NOT "${CMAKE_MATCH_3}" STREQUAL "")
      string(APPEND entry "; ${CMAKE_MATCH_3}")
    endif()
    string(REPLACE "@quote@" "\"" entry "${entry}")
    string(APPEND list ".TP\n.B F${CMAKE_MATCH_1}\n${entry}.\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" HELIO_CONSOLE_FAILURES "${list}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/helio_finder.1.in ${output} @ONLY)
endfunction()
