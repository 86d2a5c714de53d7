/*
 * Fills and reads the cells of a screen image row by row. A row number serves as an index after 1
 * is taken off, so callers must pass a row that the screen has.
 */
#include "support/screen_text.h"

#include <cstddef>
#include <cstdint>

namespace tolvarek {

ScreenImage BlankScreen() {
  ScreenImage screen;
  for (auto& cells : screen.Cells) cells.fill(' ');
  return screen;
}

void PutRow(ScreenImage& screen, int row, std::string_view cp437) {
  auto& cells = screen.Cells[static_cast<std::size_t>(row - 1)];
  cells.fill(' ');
  // Text longer than the row is cut at its end.
  for (std::size_t i = 0; i < cp437.size() && i < cells.size(); ++i) {
    cells[i] = static_cast<std::uint8_t>(cp437[i]);
  }
}

std::string RowText(const ScreenImage& screen, int row) {
  const auto& cells = screen.Cells[static_cast<std::size_t>(row - 1)];
  return std::string(cells.begin(), cells.end());
}

std::string TrimmedRowText(const ScreenImage& screen, int row) {
  std::string text = RowText(screen, row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace tolvarek
