# Renders the manual page as plain text with CR LF line ends, for Windows.
#
# Usage: cmake -DMANUAL=<page> -DOUTPUT=<text> -P manual_text.cmake
execute_process(
  COMMAND groff -man -rHY=0 -Tascii -P-c -P-b -P-u ${MANUAL}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not render ${MANUAL}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
