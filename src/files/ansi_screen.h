#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/display.h"

namespace tolvarek {

// One cell of a colour text screen: its code page 437 byte and its colours among the 16 of a VGA
// text screen (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, and
// 8 to 15 their bright forms); a background is one of the first eight.
struct ColourCell {
  std::uint8_t Byte = ' ';
  std::uint8_t Foreground = 7;
  std::uint8_t Background = 0;
  friend bool operator==(const ColourCell&, const ColourCell&) = default;
};

using ColourRow = std::array<ColourCell, kScreenColumns>;
using ColourScreen = std::array<ColourRow, kScreenRows>;

// The 80x25 screen that a caller's ANSI terminal shows once it has been sent these bytes, from
// a blank screen, as the colour bulletin is written for it: CSI row;column H places the cursor,
// CSI 2J blanks the screen in the current colours, SGR 0, 1 (bright), 30 to 37 and 40 to 47 set
// the colours, CR and LF move the cursor. Other sequences do nothing; every other byte takes a
// cell, a character due past column 80 going to the next row. Nothing scrolls: a line end on
// row 25, and what would be written past its end, leave the screen as it stands.
ColourScreen ScreenOfAnsi(std::string_view bytes);

}  // namespace tolvarek
