#include "textio/buffered_lines.h"

#include <bit>
#include <cstdint>

#include "textio/special_bytes.h"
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

// The plain lines at the start of bytes, at most `most` of them, each handed to take: a piece at
// a time while its map shows nothing but CR LF pairs (a CR at its end pairs with an LF at the
// start of the next piece), line by line for the rest. Returns how many, and the bytes they take.
template <typename Take>
BufferedLines::Run TakePlainLines(std::string_view bytes, std::size_t most, Take take) {
  std::size_t count = 0;
  std::size_t used = 0;
  const auto takeLine = [&](std::size_t length) {
    take(bytes.substr(used, length));
    used += length + 2;
    return ++count < most;
  };
  const auto run = [&] { return BufferedLines::Run{count, bytes.substr(0, used)}; };
  std::uint64_t crBefore = 0;
  for (std::size_t at = 0; at + kMapBytes <= bytes.size(); at += kMapBytes) {
    const SpecialByteMap map = MapSpecialBytes(bytes.data() + at);
    const bool onlyLineEnds = map.LowBytes == (map.CarriageReturns | map.LineFeeds);
    if (!onlyLineEnds || map.LineFeeds != ((map.CarriageReturns << 1) | crBefore)) break;
    for (std::uint64_t ends = map.LineFeeds; ends != 0; ends &= ends - 1) {
      const std::size_t length = at + static_cast<std::size_t>(std::countr_zero(ends)) - 1 - used;
      if (length > kMaxTextLength || !takeLine(length)) return run();
    }
    crBefore = map.CarriageReturns >> (kMapBytes - 1);
  }
  for (;;) {
    const std::size_t length = PlainLineLength(bytes.substr(used));
    if (length == kNotPlain || !takeLine(length)) return run();
  }
}

}  // namespace

std::optional<std::string_view> BufferedLines::TakeLine() {
  const std::string_view bytes = file_.InBuffer();
  const std::size_t length = PlainLineLength(bytes);
  if (length == kNotPlain) return std::nullopt;
  file_.Advance(length + 2);
  file_.TakeLines(1);
  return bytes.substr(0, length);
}

std::size_t BufferedLines::Take(std::span<std::string_view> into) {
  if (into.empty()) return 0;
  std::size_t taken = 0;
  const Run lines = TakePlainLines(file_.InBuffer(), into.size(),
                                   [&](std::string_view line) { into[taken++] = line; });
  file_.Advance(lines.Bytes.size());
  file_.TakeLines(lines.Count);
  return lines.Count;
}

BufferedLines::Run BufferedLines::TakeAll(std::size_t mostBytes) {
  const Run lines = TakePlainLines(file_.InBuffer().substr(0, mostBytes),
                                   static_cast<std::size_t>(-1), [](std::string_view) {});
  file_.Advance(lines.Bytes.size());
  file_.TakeLines(lines.Count);
  return lines;
}

}  // namespace tolvarek
