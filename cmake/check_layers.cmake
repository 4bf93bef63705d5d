# Fails when a source file includes from a layer above its own, or when
# anything but the platform layer's sources includes an operating-system
# header (Emscripten's among them). Layers, lowest first: platform and
# elementary, each of which includes nothing of the project but itself,
# then failure, solar, dialogue, and the files of src/ itself (main.cpp)
# on top.
#
# Usage: cmake -DSOURCE_DIR=<src> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(layers platform elementary failure solar dialogue)
set(base_layers platform elementary)
set(os_headers
  "unistd\\.h" "windows\\.h" "io\\.h" "fcntl\\.h" "sys/[a-z_]+\\.h"
  "signal\\.h" "csignal" "fenv\\.h" "cfenv" "errno\\.h" "cerrno" "emscripten\\.h"
  "emscripten/[a-z_]+\\.h")
list(JOIN os_headers "|" os_pattern)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.inc)
set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^([a-z]+)/")
    set(own_name ${CMAKE_MATCH_1})
    list(FIND layers ${own_name} own)
    if(own EQUAL -1)
      string(APPEND faults "\n  ${source}: a folder that is no layer")
      continue()
    endif()
  else()
    set(own_name "")
    list(LENGTH layers own)  # main.cpp stands on every layer
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    if(line MATCHES "^#include \"([a-z]+)/")
      list(FIND layers ${CMAKE_MATCH_1} used)
      if(used GREATER own)
        string(APPEND faults "\n  ${source}: ${line} reaches up a layer")
      elseif(own_name IN_LIST base_layers AND NOT used EQUAL own)
        string(APPEND faults "\n  ${source}: ${line} from one base layer into another")
      endif()
      # The layer's own inside header may build on its interface.
      if(source MATCHES "\\.h$" AND NOT source MATCHES "^platform/"
         AND line MATCHES "platform/platform\\.h")
        string(APPEND faults "\n  ${source}: ${line} in a header")
      endif()
    elseif(line MATCHES "^#include <(${os_pattern})>")
      if(NOT source MATCHES "^platform/.*\\.cpp$")
        string(APPEND faults "\n  ${source}: ${line} outside the platform layer")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that break the layers:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "Layers hold: ${count} files checked")
