# What a user installs: the files of the package, and CPack's settings for
# the Debian package (on Linux), the zip (on Windows) and the web page's zip
# (WebAssembly). The version is the project's.

# The version is project()'s. The banner, the changelog's latest entry and
# the package names in the README show it too; they must agree.
function(helio_check_version file pattern)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${file} lines REGEX "${pattern}")
  if(NOT lines)
    message(FATAL_ERROR "${file} shows no version where it should")
  endif()
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${pattern}" found "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${file} shows version ${CMAKE_MATCH_1} where the "
                          "project is ${PROJECT_VERSION} (project() in "
                          "CMakeLists.txt): change them together")
    endif()
  endforeach()
endfunction()
helio_check_version(src/dialogue/driver.cpp "PROGRAM HELIO_Finder ver\\. ([0-9.]+)")
helio_check_version(packaging/changelog "^helio-finder \\(([0-9.]+)\\)")
helio_check_version(README.md "helio-finder[_-]([0-9.]+)[_-]")

set(manual ${PROJECT_BINARY_DIR}/helio_finder.1)
set(manual_polish ${PROJECT_BINARY_DIR}/helio_finder.pl.1)
helio_manual(${manual} ${manual_polish})

# The accuracy report as a reader opens it, with its plots: every package
# carries it.
set(accuracy_report ${PROJECT_SOURCE_DIR}/docs/accuracy.html
    ${PROJECT_SOURCE_DIR}/docs/accuracy-year.png
    ${PROJECT_SOURCE_DIR}/docs/accuracy-elevation.png
    ${PROJECT_SOURCE_DIR}/docs/accuracy-refraction.png)

# The contact details, as the package fields and LICENSE give them.
set(contact "${HELIO_AUTHOR} <${HELIO_EMAIL}>")
helio_copyright_line("${HELIO_AUTHOR}" "${HELIO_EMAIL}" copyright_line)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\nCopyright \\(c\\) [^\n]*\n" "\n${copyright_line}\n" licence "${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/LICENSE.new "${licence}")
file(COPY_FILE ${PROJECT_BINARY_DIR}/LICENSE.new ${PROJECT_BINARY_DIR}/LICENSE ONLY_IF_DIFFERENT)
file(REMOVE ${PROJECT_BINARY_DIR}/LICENSE.new)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
helio_contact_placeholders("${HELIO_AUTHOR}" "${HELIO_EMAIL}" "${HELIO_WEBSITE}" placeholders)

if(WIN32)
  # The program, a README.txt and the manual as text, in English and in
  # Polish, with CR LF line ends.
  install(TARGETS helio_finder RUNTIME DESTINATION .)
  helio_texts(en plain)
  helio_texts(pl plain)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt readme)
  string(CONFIGURE "${readme}" readme @ONLY)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${readme}")
  # The Polish texts are UTF-8 with a byte-order mark, so that Notepad and
  # Windows' ANSI code page show their letters.
  string(ASCII 239 187 191 byte_order_mark)
  file(READ ${PROJECT_SOURCE_DIR}/packaging/windows-readme.pl.txt polish_readme)
  string(CONFIGURE "${polish_readme}" polish_readme @ONLY)
  string(REPLACE "\n" "\r\n" polish_readme "${polish_readme}")
  file(WRITE ${PROJECT_BINARY_DIR}/CZYTAJMNIE.txt "${byte_order_mark}${polish_readme}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/windows-readme.txt
               ${PROJECT_SOURCE_DIR}/packaging/windows-readme.pl.txt)
  add_custom_command(OUTPUT helio_finder.txt helio_finder.pl.txt
    COMMAND ${CMAKE_COMMAND} -DMANUAL=${manual}
            -DOUTPUT=${PROJECT_BINARY_DIR}/helio_finder.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
    COMMAND ${CMAKE_COMMAND} -DMANUAL=${manual_polish} -DUTF8=ON
            -DOUTPUT=${PROJECT_BINARY_DIR}/helio_finder.pl.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
    DEPENDS ${manual} ${manual_polish} ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake)
  add_custom_target(manual_text ALL DEPENDS helio_finder.txt helio_finder.pl.txt)
  # The launcher for a double-click and the licence, with CR LF too.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/HELIO_Finder.cmd
                 ${PROJECT_BINARY_DIR}/HELIO_Finder.cmd @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_BINARY_DIR}/LICENSE
                 ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  # The runtime parts that the program links statically (the MinGW-w64 CRT
  # and winpthreads, libgcc and libstdc++) and their licences, as the Debian
  # packages the program is built with state them.
  # UTF-8 with a byte-order mark, as the Polish texts: the copyright files
  # name people with accented letters.
  set(third_party "${byte_order_mark}helio_finder.exe links parts of these runtimes statically: the MinGW-w64\nC runtime and winpthreads (mingw-w64-x86-64-dev), and libgcc and libstdc++\n(gcc-mingw-w64-base, under the GCC Runtime Library Exception). Their\ncopyright and licence texts follow.\n")
  foreach(package mingw-w64-x86-64-dev gcc-mingw-w64-base)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT EXISTS ${copyright})
      message(FATAL_ERROR "${copyright} is missing: the zip must carry the licences "
                          "of the runtime it links (install ${package})")
    endif()
    file(READ ${copyright} text)
    string(APPEND third_party "\n==== ${package} ====\n\n${text}")
  endforeach()
  string(REPLACE "\r\n" "\n" third_party "${third_party}")
  string(REPLACE "\n" "\r\n" third_party "${third_party}")
  file(WRITE ${PROJECT_BINARY_DIR}/THIRD-PARTY-LICENSES.txt "${third_party}")
  install(FILES ${PROJECT_BINARY_DIR}/README.txt
                ${PROJECT_BINARY_DIR}/THIRD-PARTY-LICENSES.txt
                ${PROJECT_BINARY_DIR}/CZYTAJMNIE.txt
                ${PROJECT_BINARY_DIR}/helio_finder.txt
                ${PROJECT_BINARY_DIR}/helio_finder.pl.txt
                ${PROJECT_BINARY_DIR}/HELIO_Finder.cmd
                ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${accuracy_report}
          DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME
      helio-finder-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
elseif(EMSCRIPTEN)
  # The web page's folder, which web/ installs: a zip that opens anywhere,
  # with the accuracy report beside the page.
  install(FILES ${accuracy_report} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME helio-finder-${PROJECT_VERSION}-web)
else()
  # The program, the manual gzipped, and the copyright and changelog that
  # every Debian package carries.
  install(TARGETS helio_finder RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/helio-finder)
  # The changelog's trailer names the maintainer; the copyright file the
  # author and the contact.
  file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog changelog)
  string(REGEX REPLACE "\n -- [^<\n]*<[^>\n]*>  " "\n -- ${contact}  " changelog "${changelog}")
  file(WRITE ${PROJECT_BINARY_DIR}/changelog "${changelog}")
  file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright copyright)
  string(REGEX REPLACE "\nUpstream-Contact: [^\n]*" "\nUpstream-Contact: ${contact}"
         copyright "${copyright}")
  string(REGEX REPLACE "\nCopyright: [0-9]+ [^\n]*" "\nCopyright: 2026 ${contact}"
         copyright "${copyright}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright "${copyright}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/packaging/copyright)
  add_custom_command(OUTPUT changelog.gz
    COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/changelog > changelog.gz
    DEPENDS ${PROJECT_BINARY_DIR}/changelog)
  add_custom_target(gzipped_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  # The manual pages name the folder of the accuracy report: they are made
  # again at the install, for its own prefix (the Debian package's is /usr),
  # and gzipped there.
  foreach(page helio_finder.1:man1 helio_finder.pl.1:pl/man1)
    string(REPLACE ":" ";" page "${page}")
    list(GET page 0 name)
    list(GET page 1 folder)
    install(CODE "
      set(page ${PROJECT_BINARY_DIR}/install-pages/${folder}/helio_finder.1)
      file(READ ${PROJECT_BINARY_DIR}/${name}.in text)
      string(REPLACE \"-\" \"\\\\-\" doc \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/helio-finder\")
      string(REPLACE \"@HELIO_DOCDIR@\" \"\${doc}\" text \"\${text}\")
      file(WRITE \${page} \"\${text}\")
      execute_process(COMMAND gzip -9 -n -f \${page} COMMAND_ERROR_IS_FATAL ANY)
      file(INSTALL \${page}.gz
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/${folder}\")")
  endforeach()
  install(FILES ${PROJECT_BINARY_DIR}/copyright
                ${PROJECT_BINARY_DIR}/changelog.gz
                ${accuracy_report}
          DESTINATION ${doc})
  # Lintian's overrides belong to the Debian package alone: a component
  # that cmake --install leaves out and the package adds.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME helio-finder
          COMPONENT debian EXCLUDE_FROM_ALL)
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${PROJECT_BINARY_DIR};HELIO_Finder;ALL;/"
      "${PROJECT_BINARY_DIR};HELIO_Finder;debian;/")
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()

set(CPACK_PACKAGE_NAME helio-finder)
set(CPACK_PACKAGE_VENDOR "${HELIO_AUTHOR}")
set(CPACK_PACKAGE_CONTACT "${contact}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "elevation and azimuth of the Sun for a place and a moment")
set(CPACK_PACKAGE_DESCRIPTION
    "HELIO_Finder asks, in Polish, for a place (latitude, longitude) and a
moment in universal time, and prints the Sun's elevation, corrected for
atmospheric refraction, and its azimuth, in degrees with one decimal.
Its dialogue and every byte it writes are fixed, so scripts can pipe the
answers in and compare the output byte for byte.
Po polsku: program pyta o miejsce i chwilę w czasie uniwersalnym, po czym
wypisuje wysokość Słońca nad horyzontem, z poprawką na refrakcję, i azymut
Słońca; separatorem dziesiętnym jest kropka, więc 52,25 zostanie odczytane
jako 52.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
# The archives take the time of the last commit (see package_time.cmake).
execute_process(COMMAND git log -1 --format=%ct
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  OUTPUT_VARIABLE CPACK_HELIO_FILE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)

set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
