#include "textio/line_reader.h"

#include "textio/error_number.h"
#include "textio/special_bytes.h"

namespace tolvarek {

void ReadInputLine(InputFile& file, std::string& line) {
  line.clear();
  if (file.Peek() == kEndOfFile) Raise(ErrorNumber::InputPastEndOfFile);
  bool afterLineFeed = false;
  for (;;) {
    const std::string_view bytes = file.Buffered();
    const std::size_t ordinary = FindSpecialByte(bytes);
    if (ordinary > 0) {
      AppendReadText(line, bytes.substr(0, ordinary));
      file.Advance(ordinary);
      afterLineFeed = false;
    }
    switch (file.Peek()) {
      case kEndOfFile:
        return;
      case '\r':
        file.Advance();
        if (!afterLineFeed) {
          file.TakeIf('\n');
          return;
        }
        AppendReadText(line, '\r');
        afterLineFeed = false;
        break;
      case '\n':
        file.Advance();
        AppendReadText(line, '\n');
        afterLineFeed = true;
        break;
      case '\0':
        file.Advance();
        break;
      default:
        break;  // the line runs on into the next block
    }
  }
}

}  // namespace tolvarek
