#include "textio/print_column.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvarek {
namespace {

// Codes from 32 up take a column, 127 and the code page 437 letters among them; CR goes back to
// column 0, and every other control code (ESC, LF, NUL, tab) takes none.
TEST(ColumnAfter, CountsEachByteByTheRule) {
  const struct {
    int column;
    std::string bytes;
    int expected;
  } cases[] = {
      {3, "", 3},
      {3, "abc", 6},
      {0, std::string(100, 'a'), 100},
      {5, "ab\rcd", 2},
      {5, "ab\r", 0},
      {5, "\r\n", 0},
      {0, "\x1b[0m", 3},
      {7, std::string("\0\x1f\t\n", 4), 7},
      {0, "\x7f\xff\x80 ", 4},
      {79, "x", 80},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnAfter(c.column, c.bytes), c.expected) << c.bytes;
}

}  // namespace
}  // namespace tolvarek
