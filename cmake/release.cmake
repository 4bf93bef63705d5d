# One release build, the recipe that the package target and the packages'
# reproducibility check share: configures the sources for a package, builds
# them and makes the package with CPack.
#
# Usage: cmake -DSOURCE=<sources> -DBUILD=<folder> -DKIND=deb|zip|web
#              -DAUTHOR=<name> -DEMAIL=<address> -DWEBSITE=<address>
#              [-DTRIAL=ON] [-DOUTPUT=<folder for the package, BUILD by default>]
#              [-DCXX_FLAGS=...] [-DLINKER_FLAGS=...] -P release.cmake
#
# A release names its author and real addresses: the recipe refuses the
# placeholders under example.org, unless TRIAL says that the package is
# only a trial (the package workflow's, which warns of them).
include(${CMAKE_CURRENT_LIST_DIR}/contact.cmake)
foreach(name AUTHOR EMAIL WEBSITE)
  if(NOT DEFINED ${name})
    set(${name} "${HELIO_PLACEHOLDER_${name}}")
  endif()
endforeach()
helio_contact_placeholders("${AUTHOR}" "${EMAIL}" "${WEBSITE}" placeholders)
if(placeholders AND NOT TRIAL)
  list(JOIN placeholders ", " placeholders)
  message(FATAL_ERROR "release.cmake: ${placeholders} still the placeholder under "
                      "example.org; a release names its author and real addresses "
                      "(-DAUTHOR=, -DEMAIL=, -DWEBSITE=; see README.md), or says "
                      "-DTRIAL=ON for a trial package")
endif()
set(options -DCMAKE_BUILD_TYPE=Release -DHELIO_TESTS=OFF "-DHELIO_AUTHOR=${AUTHOR}"
            "-DHELIO_EMAIL=${EMAIL}" "-DHELIO_WEBSITE=${WEBSITE}")
if(KIND STREQUAL "zip")
  list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/mingw-w64-x86_64.cmake)
elseif(KIND STREQUAL "web")
  # Emscripten's optimising link runs node with Debian's acorn.
  list(APPEND options -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/emscripten.cmake
                      -DHELIO_WEB_REQUIRED=ON)
  set(ENV{NODE_PATH} /usr/share/nodejs)
elseif(KIND STREQUAL "deb")
  list(APPEND options "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
else()
  message(FATAL_ERROR "release.cmake: KIND is deb, zip or web, not '${KIND}'")
endif()
if(NOT OUTPUT)
  set(OUTPUT ${BUILD})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} ${options}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD}/CPackConfig.cmake -B ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
