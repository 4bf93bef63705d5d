# Turns xterm.js's ES module build into a classic script that defines
# window.Terminal: a page opened from file:// may not load modules. The
# module's only export is the Terminal class, at its end.
#   cmake -DMODULE=xterm.mjs -DOUTPUT=xterm.js -P classic_script.cmake
file(READ ${MODULE} code)
string(REGEX MATCH "export{([A-Za-z_$][A-Za-z0-9_$]*) as Terminal};" export "${code}")
if(NOT export)
  message(FATAL_ERROR "${MODULE}: no single export of Terminal at its end; "
                      "this version of xterm.js needs a new way to load")
endif()
set(name ${CMAKE_MATCH_1})
string(REPLACE "${export}" "window.Terminal=${name};" code "${code}")
string(REGEX REPLACE "\n//# sourceMappingURL=[^\n]*\n?$" "\n" code "${code}")
file(WRITE ${OUTPUT} "(function(){\"use strict\";\n${code}})();\n")
