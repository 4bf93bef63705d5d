# Turns tests/expected_dialogue.txt into a header that C and C++ tests
# include: EXPECTED_BANNER, EXPECTED_QUESTIONS and EXPECTED_HEADING, arrays
# of string literals.
# The banner's contact lines (the fourth to the sixth) for the build's
# settings: each keeps its lead from the file and is filled with blanks to
# the file's width.
function(helio_expected_contact number line out)
  set(leads 4 "^ *Autor: " HELIO_AUTHOR 5 "^ *e-mail: " HELIO_EMAIL 6 "^ *" HELIO_WEBSITE)
  foreach(index RANGE 0 6 3)
    math(EXPR lead_index "${index} + 1")
    math(EXPR name_index "${index} + 2")
    list(GET leads ${index} at)
    list(GET leads ${lead_index} lead)
    list(GET leads ${name_index} name)
    if(number EQUAL at)
      string(REGEX MATCH "${lead}" start "${line}")
      string(LENGTH "${line}" width)
      set(line "${start}${${name}}")
      string(LENGTH "${line}" length)
      while(length LESS width)
        string(APPEND line " ")
        math(EXPR length "${length} + 1")
      endwhile()
    endif()
  endforeach()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(helio_expected_dialogue output)
  set(banner_line 0)
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/expected_dialogue.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} rows REGEX "^[a-z]+ ")
  foreach(kind banner question heading)
    set(${kind} "")
  endforeach()
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^(banner|question|heading) \"([^\"\\\\]*)\"$")
      message(FATAL_ERROR "expected_dialogue.txt: a line it cannot read:\n${row}")
    endif()
    set(text "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "banner")
      math(EXPR banner_line "${banner_line} + 1")
      helio_expected_contact(${banner_line} "${text}" text)
    endif()
    string(APPEND ${CMAKE_MATCH_1} "    \"${text}\",\n")
  endforeach()
  file(WRITE ${output}.new
    "/* Made from tests/expected_dialogue.txt when the build is configured. */\n"
    "#ifndef HELIO_TESTS_EXPECTED_DIALOGUE_TEXT_H_\n"
    "#define HELIO_TESTS_EXPECTED_DIALOGUE_TEXT_H_\n\n"
    "static const char* const EXPECTED_BANNER[] = {\n${banner}};\n"
    "static const char* const EXPECTED_QUESTIONS[] = {\n${question}};\n"
    "static const char* const EXPECTED_HEADING[] = {\n${heading}};\n\n"
    "#endif\n")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
