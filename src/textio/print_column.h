#pragma once

#include <cstdint>
#include <string_view>

namespace tolvarek {

// The counted column of a file line, and of the console when it is a byte stream or flows on a
// terminal: a byte of code 32 or above (127 to 255 included) takes one column, CR returns to
// column 0, and every other control code (ESC, LF, ...) takes none.
constexpr bool TakesColumn(std::uint8_t byte) {
  return byte >= 32;
}

constexpr int ColumnAfterByte(int column, std::uint8_t byte) {
  if (byte == '\r') return 0;
  return TakesColumn(byte) ? column + 1 : column;
}

// The column after the bytes, each counted by the rule above.
int ColumnAfter(int column, std::string_view bytes);

}  // namespace tolvarek
