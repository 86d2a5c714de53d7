/*
 * Folds ColumnAfterByte over the bytes; an empty string keeps the starting column.
 */
#include "textio/print_column.h"

namespace tolvarek {

int ColumnAfter(int column, std::string_view bytes) {
  for (const char c : bytes) column = ColumnAfterByte(column, static_cast<std::uint8_t>(c));
  return column;
}

}  // namespace tolvarek
