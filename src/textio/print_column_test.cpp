#include "textio/print_column.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvarek {
namespace {

int ColumnByteByByte(int column, std::string_view bytes) {
  for (const char c : bytes) column = ColumnAfterByte(column, static_cast<std::uint8_t>(c));
  return column;
}

// Texts of every length up to a few blocks of 16, with a control code (or a CR) at every place:
// the quick count of a text without control codes must never miss one.
TEST(ColumnAfter, CountsLikeTheByteRule) {
  for (const char mark : {'\r', '\x1b', '\n', '\0', '\x1f', ' ', '\x7f', '\xff'}) {
    for (std::size_t length = 0; length <= 50; ++length) {
      const std::string text(length, 'a');
      EXPECT_EQ(ColumnAfter(3, text), 3 + static_cast<int>(length));
      for (std::size_t at = 0; at < length; ++at) {
        std::string marked = text;
        marked[at] = mark;
        EXPECT_EQ(ColumnAfter(3, marked), ColumnByteByByte(3, marked)) << length << " " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tolvarek
