# The manual pages, English and Polish, made at configure time from
# docs/helio_finder.1.in and docs/helio_finder.pl.1.in: the version comes
# from project(), and the lists of console and computation failures from
# the tables the program's own messages come from.
include(${CMAKE_CURRENT_LIST_DIR}/failures.cmake)

# One entry of each list: the English page gives the message and what the
# manual adds, the Polish one the message as the program writes it, then
# what it means.
function(helio_manual_entry code message manual polish)
  if(code MATCHES "^F")
    set(entry "${message}")
    if(NOT manual STREQUAL "")
      string(APPEND entry "; ${manual}")
    endif()
  else()
    set(entry "${message}; ${manual}")
  endif()
  string(APPEND HELIO_LIST ".TP\n.B ${code}\n${entry}.\n")
  string(APPEND HELIO_LIST_POLISH ".TP\n.B ${code}\n${message} \\(em ${polish}.\n")
  set(HELIO_LIST "${HELIO_LIST}" PARENT_SCOPE)
  set(HELIO_LIST_POLISH "${HELIO_LIST_POLISH}" PARENT_SCOPE)
endfunction()

function(helio_manual output output_polish)
  set(HELIO_LIST "")
  set(HELIO_LIST_POLISH "")
  helio_failure_rows(helio_manual_entry)
  string(REGEX REPLACE "\n$" "" HELIO_FAILURES "${HELIO_LIST}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/helio_finder.1.in ${output} @ONLY)
  string(REGEX REPLACE "\n$" "" HELIO_FAILURES "${HELIO_LIST_POLISH}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/helio_finder.pl.1.in ${output_polish} @ONLY)
endfunction()
