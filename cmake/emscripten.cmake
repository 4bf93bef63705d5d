# Build for WebAssembly with Debian's Emscripten; the programs run here
# under node. Debian's cache of the system libraries is prebuilt.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Emscripten's own emulator line passes node an option that node 20
# rejects; the programs are single files (their WebAssembly inside), which
# node runs as they are.
find_program(HELIO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HELIO_NODE} CACHE FILEPATH
    "Runs a program of the WebAssembly build here" FORCE)
# The test fakes end a run by throwing, so exceptions are caught everywhere.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1")
