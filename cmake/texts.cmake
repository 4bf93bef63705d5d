# The paragraphs that several texts share, written once in docs/texts/<lang>.txt
# (pl, en) and put into each text in its own form: Markdown for the READMEs,
# roff for the manual pages, plain text for the Windows READMEs.
#
# A source file holds comment lines ("#" first), then blocks: a line
# "== name", then paragraphs parted by an empty line. In a paragraph, `code`
# (on one line) is what is typed or printed, and **text** is emphasis.
#
# helio_text(lang name format out) sets out, in the caller's scope, to the
# block as markdown, roff or plain text. include()d by the build and by
# cmake/committed_texts.cmake, so it must not need a project.
set(HELIO_TEXTS_DIR ${CMAKE_CURRENT_LIST_DIR}/../docs/texts)

# One code span in roff: bold, its blanks unbreakable (a field such as
# "   .5" keeps its width), its hyphens minus signs as typed.
function(helio_text_roff_code code out)
  string(REPLACE "-" "\\-" code "${code}")
  string(REPLACE " " "\\ " code "${code}")
  set(${out} "\\fB${code}\\fR" PARENT_SCOPE)
endfunction()

# One code span in plain text: as it stands, between quotes when it holds
# a blank or no letter or digit, so that "36 N" and ">" stay one thing.
function(helio_text_plain_code lang code out)
  if(code MATCHES " " OR NOT code MATCHES "[A-Za-z0-9]")
    if(lang STREQUAL "pl")
      set(code "„${code}”")
    else()
      set(code "\"${code}\"")
    endif()
  endif()
  set(${out} "${code}" PARENT_SCOPE)
endfunction()

function(helio_text lang name format out)
  set(source ${HELIO_TEXTS_DIR}/${lang}.txt)
  if(COMMAND set_property AND CMAKE_PROJECT_NAME)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endif()
  file(READ ${source} all)
  string(REGEX REPLACE "(^|\n)#[^\n]*" "" all "${all}")
  string(FIND "${all}" "\n== ${name}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "docs/texts/${lang}.txt has no block '${name}'")
  endif()
  string(LENGTH "\n== ${name}\n" skip)
  math(EXPR start "${start} + ${skip}")
  string(SUBSTRING "${all}" ${start} -1 text)
  string(FIND "${text}" "\n== " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(STRIP "${text}" text)
  if(lang STREQUAL "en" AND text MATCHES "[^\n -~]")
    message(FATAL_ERROR "docs/texts/en.txt, block '${name}': English texts are ASCII")
  endif()

  if(format STREQUAL "markdown")
    set(${out} "${text}" PARENT_SCOPE)
    return()
  elseif(format STREQUAL "roff")
    string(REPLACE "\\" "\\e" text "${text}")
    # A line that starts with a point or a quote would be a request.
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  elseif(NOT format STREQUAL "plain")
    message(FATAL_ERROR "helio_text: the format is markdown, roff or plain, not '${format}'")
  endif()

  set(done "")
  while(text MATCHES "^([^`]*)`([^`\n]*)`(.*)$")
    set(before "${CMAKE_MATCH_1}")
    set(code "${CMAKE_MATCH_2}")
    set(text "${CMAKE_MATCH_3}")
    if(format STREQUAL "roff")
      helio_text_roff_code("${code}" code)
    else()
      helio_text_plain_code(${lang} "${code}" code)
    endif()
    string(APPEND done "${before}${code}")
  endwhile()
  if(text MATCHES "`")
    message(FATAL_ERROR "docs/texts/${lang}.txt, block '${name}': a code span "
                        "that does not close on its line")
  endif()
  string(APPEND done "${text}")
  if(format STREQUAL "roff")
    string(REGEX REPLACE "\\*\\*([^*\n]*)\\*\\*" "\\\\fB\\1\\\\fR" done "${done}")
    # The minus sign of prose; in English a hyphen before a digit.
    string(REPLACE "−" "\\(mi" done "${done}")
    string(REGEX REPLACE "(^|[ (\n])-([0-9])" "\\1\\\\(mi\\2" done "${done}")
    if(lang STREQUAL "pl")
      # A one-letter word does not end a line in Polish.
      string(REGEX REPLACE "(^|[ (\n])([aiouwzAIOUWZ]) " "\\1\\2\\\\~" done "${done}")
      string(REGEX REPLACE "(^|[ (\n])([aiouwzAIOUWZ])\n" "\\1\\2\\\\~" done "${done}")
    endif()
    string(REPLACE "\\(mi " "\\(mi\\~" done "${done}")
    # A number keeps its unit on its line.
    string(REGEX REPLACE "([0-9]) (h|min|UT)([ .,;:)\n]|$)" "\\1\\\\~\\2\\3" done "${done}")
    string(REPLACE "\n\n" "\n.PP\n" done "${done}")
  else()
    string(REGEX REPLACE "\\*\\*([^*\n]*)\\*\\*" "\\1" done "${done}")
  endif()
  set(${out} "${done}" PARENT_SCOPE)
endfunction()

# Sets HELIO_TEXT_<name> in the caller's scope to every block of a
# language's file, in one format: what configure_file puts for
# @HELIO_TEXT_<name>@.
macro(helio_texts lang format)
  file(STRINGS ${HELIO_TEXTS_DIR}/${lang}.txt helio_texts_names REGEX "^== ")
  foreach(helio_texts_name IN LISTS helio_texts_names)
    string(SUBSTRING "${helio_texts_name}" 3 -1 helio_texts_name)
    helio_text(${lang} ${helio_texts_name} ${format} HELIO_TEXT_${helio_texts_name})
  endforeach()
endmacro()
