#include "textio/line_reader.h"

#include <optional>
#include <string_view>

#include "base/vector/special_bytes.h"
#include "textio/buffered_lines.h"
#include "textio/error_number.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// Every line but the plain one: LFs and CRs after them, NULs, a line that runs on into the next
// block or to the end of the file. Whether the file held exactly the line and a CR LF.
bool ReadLineByteRules(InputFile& file, std::string& line) {
  bool afterLineFeed = false;
  bool nothingDropped = true;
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
        return false;
      case '\r':
        file.Advance();
        if (!afterLineFeed) return file.TakeIf('\n') && nothingDropped;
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
        nothingDropped = false;
        break;
      default:
        break;  // the line runs on into the next block
    }
  }
}

}  // namespace

bool ReadInputLine(InputFile& file, std::string& line) {
  line.clear();
  if (file.Peek() == kEndOfFile) Raise(ErrorNumber::InputPastEndOfFile);
  if (const std::optional<std::string_view> plain = BufferedLines(file).TakeLine()) {
    line.assign(*plain);
    return true;
  }
  const bool exact = ReadLineByteRules(file, line);
  file.TakeLines(1);
  return exact;
}

}  // namespace tolvarek
