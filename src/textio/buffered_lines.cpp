#include "textio/buffered_lines.h"

#include <bit>
#include <cstdint>

#include "base/vector/special_bytes.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);

// The length of the plain line at the start of bytes, without its CR LF; kNotPlain when it is
// not one. Most lines are shorter than a map's piece, and one map of low bytes then tells where
// they end without a loop.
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

// The plain lines at the start of bytes one by one, at most `most` of them, each handed to take:
// what a sweep of whole pieces leaves. Returns how many, and the bytes they take.
template <typename Take>
BufferedLines::Run TakeLinesOneByOne(std::string_view bytes, std::size_t most, Take take) {
  std::size_t count = 0;
  std::size_t used = 0;
  while (count < most) {
    const std::size_t length = PlainLineLength(bytes.substr(used));
    if (length == kNotPlain) break;
    take(bytes.substr(used, length));
    used += length + 2;
    ++count;
  }
  return {count, bytes.substr(0, used)};
}

}  // namespace

// A file whose lines end in LF has no plain lines: every line goes by the line rules.
std::string_view BufferedLines::Plain() const {
  return file_.LineFeedEnds() ? std::string_view() : file_.InBuffer();
}

std::optional<std::string_view> BufferedLines::TakeLine() {
  const std::string_view bytes = Plain();
  const std::size_t length = PlainLineLength(bytes);
  if (length == kNotPlain) return std::nullopt;
  file_.Advance(length + 2);
  file_.TakeLines(1);
  return bytes.substr(0, length);
}

std::size_t BufferedLines::Take(std::span<std::string_view> into) {
  const std::string_view bytes = Plain();
  const LineEnds swept = SweepCrLfLines(bytes, kMaxTextLength, into);
  std::size_t taken = swept.Count;
  const Run rest = TakeLinesOneByOne(bytes.substr(swept.End), into.size() - taken,
                                     [&](std::string_view line) { into[taken++] = line; });
  file_.Advance(swept.End + rest.Bytes.size());
  file_.TakeLines(taken);
  return taken;
}

BufferedLines::Run BufferedLines::TakeAll(std::size_t mostBytes) {
  const std::string_view bytes = Plain().substr(0, mostBytes);
  const LineEnds swept = CountCrLfLines(bytes, kMaxTextLength);
  const Run rest = TakeLinesOneByOne(bytes.substr(swept.End), static_cast<std::size_t>(-1),
                                     [](std::string_view) {});
  const Run lines{swept.Count + rest.Count, bytes.substr(0, swept.End + rest.Bytes.size())};
  file_.Advance(lines.Bytes.size());
  file_.TakeLines(lines.Count);
  return lines;
}

}  // namespace tolvarek
