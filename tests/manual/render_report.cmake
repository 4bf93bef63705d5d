# The accuracy report's page written afresh from its Markdown is the
# committed one, byte for byte.
#
# Usage: cmake -DPYTHON=<python> -DRENDER=<report_html.py> -DREPORT=<accuracy.md>
#              -DPAGE=<committed accuracy.html> -DOUTPUT=<page to write> -P render_report.cmake
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${PYTHON} ${RENDER} ${REPORT} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${PAGE} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${OUTPUT}, written from ${REPORT}, is not ${PAGE}")
endif()
