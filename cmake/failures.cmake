# The failure tables, read once for every text made from them: the manual
# pages' lists and the web page's explanations.
#
# helio_failure_rows(callback) calls callback(code message manual polish page)
# once a row, in the caller's scope (it is a macro, so that the callback
# can set the caller's variables with PARENT_SCOPE), console failures first, in the tables' order: code is the
# report's letter and number (F6103, M6205), message the report's message
# line (for a computation failure, its line as the manual shows it), manual
# what the manual adds (may be empty), polish what the Polish texts say,
# page what the web page says in its place (empty where the Polish fits a
# page too).
macro(helio_failure_rows callback)
  set(console ${PROJECT_SOURCE_DIR}/src/failure/console_failures.inc)
  set(math ${PROJECT_SOURCE_DIR}/src/failure/math_failures.inc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${console} ${math})
  file(STRINGS ${console} rows REGEX "^FAILURE_CONSOLE\\(" ENCODING UTF-8)
  foreach(row IN LISTS rows)
    # An escaped quote inside a message stands for a quote.
    string(REPLACE "\\\"" "@quote@" row "${row}")
    if(NOT row MATCHES "^FAILURE_CONSOLE\\([A-Za-z]+, ([0-9]+), \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\"(, \"([^\"]*)\")?\\)$")
      message(FATAL_ERROR "console_failures.inc: a row that cannot be read:\n${row}")
    endif()
    set(number "${CMAKE_MATCH_1}")
    string(REPLACE "@quote@" "\"" message "${CMAKE_MATCH_2}")
    string(REPLACE "@quote@" "\"" manual "${CMAKE_MATCH_3}")
    string(REPLACE "@quote@" "\"" polish "${CMAKE_MATCH_4}")
    string(REPLACE "@quote@" "\"" page "${CMAKE_MATCH_6}")
    cmake_language(CALL ${callback} "F${number}" "${message}" "${manual}" "${polish}" "${page}")
  endforeach()
  file(STRINGS ${math} rows REGEX "^FAILURE_(FUNCTION|FLOAT)\\(" ENCODING UTF-8)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^FAILURE_[A-Z]+\\([A-Za-z]+, ([0-9]+), \"[^\"]*\", \"([^\"]*)\", \"([^\"]*)\", \"([^\"]*)\"\\)$")
      message(FATAL_ERROR "math_failures.inc: a row that cannot be read:\n${row}")
    endif()
    cmake_language(CALL ${callback} "M${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}"
                   "${CMAKE_MATCH_4}" "")
  endforeach()
endmacro()
