# The manual pages, English and Polish, made at configure time from
# docs/helio_finder.1.in and docs/helio_finder.pl.1.in: the version comes
# from project(), the lists of console and computation failures from the
# tables the program's own messages come from, and the paragraphs the
# pages share with the READMEs from docs/texts/.
include(${CMAKE_CURRENT_LIST_DIR}/failures.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/texts.cmake)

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
  string(APPEND HELIO_LIST_POLISH ".TP\n.B ${code}\n${message} \\(en ${polish}.\n")
  set(HELIO_LIST "${HELIO_LIST}" PARENT_SCOPE)
  set(HELIO_LIST_POLISH "${HELIO_LIST_POLISH}" PARENT_SCOPE)
endfunction()

# The folder of the accuracy report in a page: where the install puts it.
# A page to be installed keeps @HELIO_DOCDIR@, which the install fills in
# with its own prefix (helio_manual_docdir).
function(helio_manual_docdir page docdir output)
  file(READ ${page} text)
  string(REPLACE "-" "\\-" docdir "${docdir}")
  string(REPLACE "@HELIO_DOCDIR@" "${docdir}" text "${text}")
  file(WRITE ${output}.new "${text}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()

# Writes the two pages. On Windows they become the text manuals of the
# zip, beside the accuracy report and each other; elsewhere they are man
# pages, output and output_polish (with the report's folder as configured)
# and output.in and output_polish.in (with @HELIO_DOCDIR@, for the install).
function(helio_manual output output_polish)
  set(HELIO_LIST "")
  set(HELIO_LIST_POLISH "")
  helio_failure_rows(helio_manual_entry)
  if(WIN32)
    set(report_en "The accuracy report, with its plots, is\n.I accuracy.html\nin the folder of this manual.")
    set(report_pl "Raport dokładności z wykresami (po angielsku) to plik\n.I accuracy.html\nw tym samym folderze co ten podręcznik.")
    set(see_en "The same manual in Polish:\n.IR helio_finder.pl.txt .")
    set(see_pl "Ten sam podręcznik po angielsku:\n.IR helio_finder.txt .")
    set(suffix "")
  elseif(EMSCRIPTEN)
    # The WebAssembly build installs no manual: its page, for the tests,
    # names the report where the web zip has it.
    set(report_en "The accuracy report, with its plots, is\n.I accuracy.html\nbeside the web page's\n.IR index.html .")
    set(report_pl "Raport dokładności z wykresami (po angielsku) to plik\n.I accuracy.html\nobok pliku strony\n.IR index.html .")
    set(see_en "The same page in Polish:\n.BR \"man \\-L pl helio_finder\" .")
    set(see_pl "Ta sama strona po angielsku:\n.BR \"man \\-L en helio_finder\" .")
    set(suffix "")
  else()
    set(report_en "The accuracy report, with its plots, is\n.IR @HELIO_DOCDIR@/accuracy.html .")
    set(report_pl "Raport dokładności z wykresami (po angielsku) to plik\n.IR @HELIO_DOCDIR@/accuracy.html .")
    set(see_en "The same page in Polish:\n.BR \"man \\-L pl helio_finder\" .")
    set(see_pl "Ta sama strona po angielsku:\n.BR \"man \\-L en helio_finder\" .")
    set(suffix ".in")
  endif()
  foreach(lang en pl)
    if(lang STREQUAL "en")
      set(page ${output})
      set(source ${PROJECT_SOURCE_DIR}/docs/helio_finder.1.in)
      string(REGEX REPLACE "\n$" "" HELIO_FAILURES "${HELIO_LIST}")
    else()
      set(page ${output_polish})
      set(source ${PROJECT_SOURCE_DIR}/docs/helio_finder.pl.1.in)
      string(REGEX REPLACE "\n$" "" HELIO_FAILURES "${HELIO_LIST_POLISH}")
    endif()
    set(HELIO_REPORT "${report_${lang}}")
    set(HELIO_SEE_ALSO "${see_${lang}}")
    helio_texts(${lang} roff)
    configure_file(${source} ${page}${suffix} @ONLY)
    if(suffix)
      helio_manual_docdir(${page}.in
                          ${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/helio-finder ${page})
    endif()
  endforeach()
endfunction()
