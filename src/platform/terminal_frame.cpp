#include "platform/terminal_frame.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/cp437.h"

namespace tolvarek {

namespace {

struct Cell {
  int Row = 1;
  int Column = 1;
  bool operator==(const Cell&) const = default;
};

// Where the terminal shows the console's cursor: a full row (column 81) keeps it on column 80,
// and a small terminal keeps it on its last row or column.
Cell VisibleCursor(const ScreenImage& screen, int rows, int columns) {
  return {std::min(screen.CursorRow, rows),
          std::min({screen.CursorColumn, kScreenColumns, columns})};
}

void AppendCursorPosition(std::string& frame, Cell cell) {
  frame += "\x1b[";
  frame += std::to_string(cell.Row);
  frame += ';';
  frame += std::to_string(cell.Column);
  frame += 'H';
}

constexpr std::string_view kEraseToEndOfRow = "\x1b[K";
constexpr std::string_view kEraseToEndOfWindow = "\x1b[J";

}  // namespace

std::string BuildFrame(const ScreenImage& shown, const ScreenImage& next, int terminalRows,
                       int terminalColumns, bool redrawAll, int rowsKeptBelow) {
  const int rows = std::min(kScreenRows, terminalRows);
  const int columns = std::min(kScreenColumns, terminalColumns);
  std::string frame;
  if (redrawAll) frame += "\x1b[0m";
  for (int row = 0; row < rows; ++row) {
    const auto& before = shown.Cells[static_cast<std::size_t>(row)];
    const auto& after = next.Cells[static_cast<std::size_t>(row)];
    if (!redrawAll && std::equal(after.begin(), after.begin() + columns, before.begin())) continue;
    AppendCursorPosition(frame, {row + 1, 1});
    for (int column = 0; column < columns; ++column) {
      frame += Cp437Glyph(after[static_cast<std::size_t>(column)]);
    }
    // Only past column 80: a terminal whose last column was just written would erase that cell.
    if (redrawAll && terminalColumns > kScreenColumns) frame += kEraseToEndOfRow;
  }
  if (redrawAll && terminalRows > kScreenRows + rowsKeptBelow) {
    AppendCursorPosition(frame, {kScreenRows + rowsKeptBelow + 1, 1});
    frame += kEraseToEndOfWindow;
  }
  const Cell cursor = VisibleCursor(next, rows, columns);
  if (!frame.empty() || cursor != VisibleCursor(shown, rows, columns)) {
    AppendCursorPosition(frame, cursor);
  }
  return frame;
}

}  // namespace tolvarek
