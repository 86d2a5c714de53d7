#include "textio/line_reader.h"

#include <bit>
#include <cstdint>

#include "textio/error_number.h"
#include "textio/special_bytes.h"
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

// Most lines are shorter than a map's piece, and one map of low bytes then tells where they end
// without a loop.
std::size_t PlainLineLength(std::string_view bytes) {
  if (bytes.size() > kMapBytes) {
    const std::uint64_t low = MapSpecialBytes(bytes.data()).LowBytes;
    if (low != 0) {
      const auto end = static_cast<std::size_t>(std::countr_zero(low));
      if (bytes[end] == '\r' && bytes[end + 1] == '\n') return end;
      if (IsSpecialByte(bytes[end])) return kNotPlain;
    }
  }
  const std::size_t end = FindSpecialByte(bytes);
  if (end > kMaxTextLength || end + 1 >= bytes.size()) return kNotPlain;
  if (bytes[end] != '\r' || bytes[end + 1] != '\n') return kNotPlain;
  return end;
}

namespace {

// A piece at a time while its map shows nothing but CR LF pairs (a CR at its end pairs with an
// LF at the start of the next piece), line by line for the rest; at most `most` lines, each
// handed to take.
template <typename Take>
PlainLines TakePlainLines(std::string_view bytes, std::size_t most, Take take) {
  PlainLines lines;
  const auto takeLine = [&](std::size_t length) {
    take(bytes.substr(lines.Bytes, length));
    lines.Bytes += length + 2;
    return ++lines.Count < most;
  };
  std::uint64_t crBefore = 0;
  for (std::size_t at = 0; at + kMapBytes <= bytes.size(); at += kMapBytes) {
    const SpecialByteMap map = MapSpecialBytes(bytes.data() + at);
    const bool onlyLineEnds = map.LowBytes == (map.CarriageReturns | map.LineFeeds);
    if (!onlyLineEnds || map.LineFeeds != ((map.CarriageReturns << 1) | crBefore)) break;
    for (std::uint64_t ends = map.LineFeeds; ends != 0; ends &= ends - 1) {
      const std::size_t length =
          at + static_cast<std::size_t>(std::countr_zero(ends)) - 1 - lines.Bytes;
      if (length > kMaxTextLength || !takeLine(length)) return lines;
    }
    crBefore = map.CarriageReturns >> (kMapBytes - 1);
  }
  for (;;) {
    const std::size_t length = PlainLineLength(bytes.substr(lines.Bytes));
    if (length == kNotPlain || !takeLine(length)) return lines;
  }
}

}  // namespace

PlainLines PlainLinesAt(std::string_view bytes) {
  return TakePlainLines(bytes, static_cast<std::size_t>(-1), [](std::string_view) {});
}

PlainLines PlainLinesAt(std::string_view bytes, std::span<std::string_view> into) {
  if (into.empty()) return {};
  std::size_t taken = 0;
  return TakePlainLines(bytes, into.size(), [&](std::string_view line) { into[taken++] = line; });
}

bool ReadInputLine(InputFile& file, std::string& line) {
  line.clear();
  if (file.Peek() == kEndOfFile) Raise(ErrorNumber::InputPastEndOfFile);
  if (const std::optional<std::string_view> plain = TakeBufferedLine(file)) {
    line.assign(*plain);
    return true;
  }
  return ReadLineByteRules(file, line);
}

}  // namespace tolvarek
