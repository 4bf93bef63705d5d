# The committed files that are partly made from other sources, and are
# read where nothing is built (on the web, in a checkout): README.md and
# README.pl.md, whose shared paragraphs come from docs/texts/, and LICENSE,
# whose copyright line comes from the contact settings.
#
# Usage: cmake -DSOURCE=<sources> -DAUTHOR=<name> -DEMAIL=<address>
#              -DMODE=write|check -P committed_texts.cmake
# write brings the files up to date; check changes nothing and fails,
# naming the files, where one differs from what its sources give.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/texts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/contact.cmake)

# A README with its blocks filled in: each "<!-- text: name -->" line is
# followed by the block, in Markdown, and then by its "<!-- /text -->".
function(helio_filled_readme lang file out)
  file(READ ${file} rest)
  set(done "")
  while(rest MATCHES "<!-- text: ([a-z_]+) -->\n")
    set(name "${CMAKE_MATCH_1}")
    set(opening "<!-- text: ${name} -->\n")
    string(FIND "${rest}" "${opening}" start)
    string(LENGTH "${opening}" length)
    math(EXPR start "${start} + ${length}")
    string(SUBSTRING "${rest}" 0 ${start} before)
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "<!-- /text -->" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${file}: the block '${name}' has no <!-- /text -->")
    endif()
    string(SUBSTRING "${rest}" ${end} -1 rest)
    helio_text(${lang} ${name} markdown text)
    string(APPEND done "${before}${text}\n")
  endwhile()
  set(${out} "${done}${rest}" PARENT_SCOPE)
endfunction()

function(helio_filled_licence file out)
  file(READ ${file} text)
  helio_copyright_line("${AUTHOR}" "${EMAIL}" line)
  string(REGEX REPLACE "\nCopyright \\(c\\) [^\n]*\n" "\n${line}\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

helio_check_contact("${AUTHOR}" "${EMAIL}" "")
set(differ "")
foreach(entry README.md:en README.pl.md:pl LICENSE:licence)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 kind)
  set(file ${SOURCE}/${name})
  file(READ ${file} now)
  if(kind STREQUAL "licence")
    helio_filled_licence(${file} made)
  else()
    helio_filled_readme(${kind} ${file} made)
  endif()
  if(NOT made STREQUAL now)
    if(MODE STREQUAL "write")
      file(WRITE ${file} "${made}")
      message(STATUS "Brought up to date: ${name}")
    else()
      list(APPEND differ ${name})
    endif()
  endif()
endforeach()
if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "${differ}: not what docs/texts/ and the contact settings give; "
                      "bring them up to date with "
                      "cmake --build <build folder> --target committed-texts")
endif()
