/*
 * Copies text into HTML byte by byte; bytes of multibyte UTF-8 characters are all above 0x7F, so
 * none is mistaken for markup.
 */
#include "files/html_text.h"

namespace tolvarek {

void AppendEscaped(std::string& html, std::string_view utf8) {
  for (const char byte : utf8) {
    switch (byte) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      default:
        html += byte;
    }
  }
}

}  // namespace tolvarek
