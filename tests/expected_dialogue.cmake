# Turns tests/expected_dialogue.txt into a header that C and C++ tests
# include: EXPECTED_BANNER, EXPECTED_QUESTIONS and EXPECTED_HEADING, arrays
# of string literals.
function(helio_expected_dialogue output)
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
    string(APPEND ${CMAKE_MATCH_1} "    \"${CMAKE_MATCH_2}\",\n")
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
