# The author's name, e-mail address and web address: the banner's three
# contact lines, LICENSE's copyright line, the Debian package's Maintainer
# and its copyright file all take them from the cache variables
# HELIO_AUTHOR, HELIO_EMAIL and HELIO_WEBSITE. include()d by the build and
# by the scripts that run without a project.
set(HELIO_PLACEHOLDER_AUTHOR "projekt HELIO_Finder")
set(HELIO_PLACEHOLDER_EMAIL "helio-finder@example.org")
set(HELIO_PLACEHOLDER_WEBSITE "https://helio-finder.example.org")

# Each banner line is 50 characters: a fixed lead, the value, blanks.
set(HELIO_BANNER_AUTHOR_LEAD "          Autor: ")
set(HELIO_BANNER_EMAIL_LEAD "         e-mail: ")
set(HELIO_BANNER_WEBSITE_LEAD "       ")

# The banner line of one value: its lead, the value, blanks up to 50.
function(helio_banner_line lead value out)
  set(line "${lead}${value}")
  string(LENGTH "${line}" length)
  while(length LESS 50)
    string(APPEND line " ")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# Stops the configure step, naming the setting, where a value does not fit
# its banner line or is not plain ASCII the program can print (the dialogue
# is ASCII).
function(helio_check_contact_value name value lead)
  string(LENGTH "${lead}" used)
  math(EXPR room "50 - ${used}")
  string(LENGTH "${value}" length)
  if(value STREQUAL "")
    message(FATAL_ERROR "HELIO_${name} is empty: the banner shows it")
  elseif(length GREATER room)
    message(FATAL_ERROR "HELIO_${name} is ${length} characters long, \"${value}\": "
                        "its banner line holds at most ${room}")
  elseif(NOT value MATCHES "^[ -~]+$" OR value MATCHES "[\"\\\\<>;]")
    message(FATAL_ERROR "HELIO_${name}, \"${value}\", must be printable ASCII without "
                        "quotes, backslashes, angle brackets or semicolons: the banner "
                        "is ASCII, and the package fields put the address in <>")
  endif()
endfunction()

# An empty website is not checked (a script that needs the other two).
function(helio_check_contact author email website)
  helio_check_contact_value(AUTHOR "${author}" "${HELIO_BANNER_AUTHOR_LEAD}")
  helio_check_contact_value(EMAIL "${email}" "${HELIO_BANNER_EMAIL_LEAD}")
  if(NOT website STREQUAL "")
    helio_check_contact_value(WEBSITE "${website}" "${HELIO_BANNER_WEBSITE_LEAD}")
  endif()
endfunction()

# Whether any of the three is still the placeholder under example.org.
function(helio_contact_placeholders author email website out)
  set(found "")
  foreach(name AUTHOR EMAIL WEBSITE)
    string(TOLOWER "${name}" variable)
    if("${${variable}}" STREQUAL "${HELIO_PLACEHOLDER_${name}}")
      list(APPEND found HELIO_${name})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(helio_copyright_line author email out)
  set(${out} "Copyright (c) 2026 ${author} <${email}>" PARENT_SCOPE)
endfunction()
