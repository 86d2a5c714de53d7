#include "base/vector/special_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/vector/cpu_features.h"
#include "support/cpu_level_name.h"

namespace tolvarek {
namespace {

std::size_t FirstSpecialByte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (IsSpecialByte(bytes[i])) return i;
  }
  return bytes.size();
}

// Every special byte at every place of every length up to a few words of 8, between ordinary
// bytes that look like special ones in some bits (high bytes, tab, 27, 0x8D, 0x9A).
TEST(FindSpecialByte, FindsTheFirstSpecialByteWherever) {
  const std::string ordinary =
      "\x8d\x9a\x8a\x80\xff\t\x1b"
      "abcdefghijklmnopqrstuvwxyz0123456789";
  for (const char special : {'\r', '\n', '\0', kCtrlZ}) {
    for (std::size_t length = 0; length <= 40; ++length) {
      std::string bytes;
      for (std::size_t i = 0; i < length; ++i) bytes.push_back(ordinary[(i * 7) % ordinary.size()]);
      EXPECT_EQ(FindSpecialByte(bytes), length);
      for (std::size_t at = 0; at < length; ++at) {
        std::string marked = bytes;
        marked[at] = special;
        if (at + 3 < length) marked[at + 3] = '\r';
        EXPECT_EQ(FindSpecialByte(marked), FirstSpecialByte(marked)) << length << " " << at;
      }
    }
  }
}

SpecialByteMap MapByTheRule(const char* bytes) {
  SpecialByteMap map;
  for (std::size_t i = 0; i < kMapBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (bytes[i] == '\r') map.CarriageReturns |= bit;
    if (bytes[i] == '\n') map.LineFeeds |= bit;
    if (static_cast<unsigned char>(bytes[i]) <= kCtrlZ) map.LowBytes |= bit;
  }
  return map;
}

// Every special byte and every byte that only looks like one, at every place of the piece, next
// to bytes that would borrow from or carry into it in a careless word-wide comparison.
TEST(MapSpecialBytes, MapsEveryPlaceOfThePiece) {
  const char marks[] = {'\r', '\n', '\0',   kCtrlZ, '\t',   1,      27,
                        31,   32,   '\x8d', '\x8a', '\x9a', '\x80', '\xff'};
  for (const char around : {'a', '\0', '\x80', '\xff'}) {
    std::string piece(kMapBytes + 16, around);
    for (std::size_t at = 0; at < kMapBytes; ++at) {
      for (const char mark : marks) {
        std::string marked = piece;
        marked[at] = mark;
        marked[(at * 7 + 3) % kMapBytes] = '\r';
        marked[kMapBytes] = '\n';  // just past the piece: not in its map
        const SpecialByteMap expected = MapByTheRule(marked.data());
        for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
          EXPECT_EQ(MapSpecialBytes(marked.data(), cpu), expected)
              << at << " with " << CpuLevelName(cpu);
        }
      }
    }
  }
  std::string piece(kMapBytes, 'a');
  EXPECT_EQ(MapByTheRule(piece.data()), SpecialByteMap{});
  piece[5] = '\t';
  piece[6] = '\r';
  piece[63] = kCtrlZ;
  EXPECT_EQ(MapByTheRule(piece.data()),
            (SpecialByteMap{std::uint64_t{1} << 6, 0,
                            (std::uint64_t{3} << 5) | (std::uint64_t{1} << 63)}));
}

std::string Repeated(std::string_view line, std::size_t times) {
  std::string bytes;
  for (std::size_t i = 0; i < times; ++i) bytes += line;
  return bytes;
}

// Only whole pieces are swept, and only while they hold nothing but CR LF pairs and lines no
// longer than the longest; every form of the sweeps takes the same lines.
TEST(SweepCrLfLines, TakesTheLinesOfWholePiecesOfLineEnds) {
  const std::string plain = Repeated("abc\r\n", 40);  // 200 bytes: three whole pieces
  std::string tabbed = plain;
  tabbed[70] = '\t';
  const std::string acrossPieces = std::string(63, 'x') + "\r\n" + std::string(60, 'y') + "\r\n";
  struct Case {
    std::string what, bytes;
    std::size_t longest, most;
    LineEnds expected;
  };
  const Case cases[] = {
      {"plain lines", plain, 100, 100, {38, 190}},
      {"a CR LF across two pieces", acrossPieces + "zz", 100, 100, {2, 127}},
      {"a tab in the second piece", tabbed, 100, 100, {12, 60}},
      {"a line beyond the longest",
       "ab\r\n" + std::string(150, 'c') + "\r\n" + plain,
       100,
       100,
       {1, 4}},
      {"at most three lines", plain, 100, 3, {3, 15}},
      {"no whole piece", "abc\r\n", 100, 100, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> portableLines(c.most);
    SweepCrLfLines(c.bytes, c.longest, portableLines, CpuFeatures{});
    for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
      const std::string where = c.what + " with " + CpuLevelName(cpu);
      std::vector<std::string_view> lines(c.most);
      const LineEnds swept = SweepCrLfLines(c.bytes, c.longest, lines, cpu);
      EXPECT_EQ(swept, c.expected) << where;
      EXPECT_EQ(lines, portableLines) << where;
      if (swept.Count > 0) {
        EXPECT_EQ(lines[0], c.bytes.substr(0, c.bytes.find('\r'))) << where;
      }
      if (c.most < 100) continue;
      EXPECT_EQ(CountCrLfLines(c.bytes, c.longest, cpu), c.expected) << where;
    }
  }
}

}  // namespace
}  // namespace tolvarek
