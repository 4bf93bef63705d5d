# The manual pages, English and Polish, made at configure time from
# docs/helio_finder.1.in and docs/helio_finder.pl.1.in: the version comes
# from project(), and the lists of console and computation failures from
# the tables the program's own messages come from.
function(helio_manual output output_polish)
  file(STRINGS ${PROJECT_SOURCE_DIR}/src/failure/console_failures.inc rows
       REGEX "^FAILURE_CONSOLE\\(" ENCODING UTF-8)
  set(list "")
  set(list_polish "")
  foreach(row IN LISTS rows)
    # An escaped quote inside a message stands for a quote.
    string(REPLACE "\\\"" "@quote@" row "${row}")
    if(NOT row MATCHES "^FAILURE_CONSOLE\\([A-Za-z]+, ([0-9]+), \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\"\\)$")
      message(FATAL_ERROR "console_failures.inc: a row the manual cannot read:\n${row}")
    endif()
    set(number "${CMAKE_MATCH_1}")
    set(message "${CMAKE_MATCH_2}")
    set(entry "${message}")
    if(NOT "${CMAKE_MATCH_3}" STREQUAL "")
      string(APPEND entry "; ${CMAKE_MATCH_3}")
    endif()
    # The Polish page shows the message as the program writes it, then
    # what it means.
    set(entry_polish "${message} \\(em ${CMAKE_MATCH_4}")
    string(REPLACE "@quote@" "\"" entry "${entry}")
    string(REPLACE "@quote@" "\"" entry_polish "${entry_polish}")
    string(APPEND list ".TP\n.B F${number}\n${entry}.\n")
    string(APPEND list_polish ".TP\n.B F${number}\n${entry_polish}.\n")
  endforeach()
  # The computation's failures: the report's line as the manual shows it,
  # and what the manual adds.
  file(STRINGS ${PROJECT_SOURCE_DIR}/src/failure/math_failures.inc rows
       REGEX "^FAILURE_(FUNCTION|FLOAT)\\(" ENCODING UTF-8)
  set(math "")
  set(math_polish "")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^FAILURE_[A-Z]+\\([A-Za-z]+, ([0-9]+), \"[^\"]*\", \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\"\\)$")
      message(FATAL_ERROR "math_failures.inc: a row the manual cannot read:\n${row}")
    endif()
    string(APPEND math ".TP\n.B M${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}; ${CMAKE_MATCH_3}.\n")
    string(APPEND math_polish ".TP\n.B M${CMAKE_MATCH_1}\n${CMAKE_MATCH_2} \\(em ${CMAKE_MATCH_4}.\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" HELIO_CONSOLE_FAILURES "${list}")
  string(REGEX REPLACE "\n$" "" HELIO_MATH_FAILURES "${math}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/helio_finder.1.in ${output} @ONLY)
  string(REGEX REPLACE "\n$" "" HELIO_CONSOLE_FAILURES "${list_polish}")
  string(REGEX REPLACE "\n$" "" HELIO_MATH_FAILURES "${math_polish}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/helio_finder.pl.1.in ${output_polish} @ONLY)
endfunction()
