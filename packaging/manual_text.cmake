# Renders the manual page PAGE as plain text into TEXT, for the Windows ZIP: groff for a plain
# terminal, without the overstrikes and escape sequences it uses for bold and italics, at its
# usual width of 78 columns, with CR LF line ends. Nothing in it depends on the time or the machine,
# so every build gives the same bytes.
# Usage: cmake -DGROFF=groff -DPAGE=tolvarek.1 -DTEXT=tolvarek.txt -P manual_text.cmake
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE} (status ${status}):\n${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
