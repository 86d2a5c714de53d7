#include "textio/special_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cpu_features.h"
#include "support/cpu_level_name.h"

namespace tolvarek {
namespace {

std::size_t FirstSpecialByte(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (IsSpecialByte(bytes[i])) return i;
  }
  return bytes.size();
}

// Every special byte at every place of every length up to a few blocks of 16, between ordinary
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
      EXPECT_EQ(FindSpecialBytePortable(bytes), length);
      for (std::size_t at = 0; at < length; ++at) {
        std::string marked = bytes;
        marked[at] = special;
        if (at + 3 < length) marked[at + 3] = '\r';
        EXPECT_EQ(FindSpecialByte(marked), FirstSpecialByte(marked)) << length << " " << at;
        EXPECT_EQ(FindSpecialBytePortable(marked), FirstSpecialByte(marked)) << length << " " << at;
      }
    }
  }
}

// Every special byte and every byte that only looks like one, at every place of the piece.
TEST(MapSpecialBytes, MapsEveryPlaceOfThePiece) {
  const char marks[] = {'\r', '\n', '\0', kCtrlZ, '\t', 27, 31, 32, '\x8d', '\x9a', '\xff'};
  std::string piece(kMapBytes + 16, 'a');
  for (std::size_t at = 0; at < kMapBytes; ++at) {
    for (const char mark : marks) {
      std::string marked = piece;
      marked[at] = mark;
      marked[(at * 7 + 3) % kMapBytes] = '\r';
      marked[kMapBytes] = '\n';  // just past the piece: not in its map
      for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
        EXPECT_EQ(MapSpecialBytes(marked.data(), cpu), MapSpecialBytesPortable(marked.data()))
            << at << " with " << CpuLevelName(cpu);
      }
    }
  }
  EXPECT_EQ(MapSpecialBytesPortable(piece.data()), SpecialByteMap{});
  piece[5] = '\t';
  piece[6] = '\r';
  piece[63] = kCtrlZ;
  EXPECT_EQ(MapSpecialBytesPortable(piece.data()),
            (SpecialByteMap{std::uint64_t{1} << 6, 0,
                            (std::uint64_t{3} << 5) | (std::uint64_t{1} << 63)}));
}

}  // namespace
}  // namespace tolvarek
