#include "base/small_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvarek {
namespace {

// Every length up to past the largest piece, with a difference at every place, and bytes on
// either side that must stay untouched.
TEST(SmallBytes, CopyAndCompareExactlyTheBytesGiven) {
  for (std::size_t length = 0; length <= 80; ++length) {
    std::string from(length, 'a');
    for (std::size_t i = 0; i < length; ++i) from[i] = static_cast<char>('a' + i % 26);
    std::string to(length + 2, '#');
    CopySmall(to.data() + 1, from.data(), length);
    EXPECT_EQ(to, "#" + from + "#") << length;
    EXPECT_TRUE(SameBytes(to.data() + 1, from.data(), length)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = from;
      other[at] = '\x80';
      EXPECT_FALSE(SameBytes(other.data(), from.data(), length)) << length << " " << at;
    }
  }
}

}  // namespace
}  // namespace tolvarek
