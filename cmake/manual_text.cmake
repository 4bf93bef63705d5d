# Renders a manual page as plain text with CR LF line ends, for Windows:
# the English page in ASCII, a UTF-8 page (the Polish one) in UTF-8 with a
# byte-order mark, which Notepad and Windows' ANSI code pages then read as
# UTF-8.
#
# Usage: cmake -DMANUAL=<page> -DOUTPUT=<text> [-DUTF8=ON] -P manual_text.cmake
if(UTF8)
  set(device -k -Tutf8)
  string(ASCII 239 187 191 mark)
else()
  set(device -Tascii)
  set(mark "")
endif()
execute_process(
  COMMAND groff -man -rHY=0 ${device} -P-c -P-b -P-u ${MANUAL}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not render ${MANUAL}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${mark}${text}")
