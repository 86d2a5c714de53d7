#include "files/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvarek {
namespace {

const ColourCell& At(const ColourScreen& screen, int row, int column) {
  return screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

TEST(ScreenOfAnsi, PlacesCharactersWhereTheSequencesSay) {
  struct Case {
    std::string bytes;
    int row, column;
    char shown;
  };
  const Case cases[] = {
      {"A", 1, 1, 'A'},
      {"\x1b[12;5HB", 12, 5, 'B'},
      {"\x1b[HC", 1, 1, 'C'},
      {"\x1b[;7HD", 1, 7, 'D'},
      {"\x1b[99;99HE", 25, 80, 'E'},  // placement beyond the screen stops at its edge
      {"\x1b[3;1Hxx\rF", 3, 1, 'F'},
      {"\x1b[3;4HG\r\nH", 4, 1, 'H'},
      {"\x1b[5;80HIJ", 6, 1, 'J'},       // past column 80 the next row
      {"\x1b[7;1H\x1b[5AK", 7, 1, 'K'},  // a sequence the bulletin never sends does nothing
      {"\x1bL", 1, 1, 'L'},              // an ESC that begins no sequence is dropped
  };
  for (const Case& c : cases) {
    const ColourScreen screen = ScreenOfAnsi(c.bytes);
    EXPECT_EQ(At(screen, c.row, c.column).Byte, static_cast<std::uint8_t>(c.shown)) << c.bytes;
  }
}

TEST(ScreenOfAnsi, NothingScrollsPastRowTwentyFive) {
  ColourScreen screen = ScreenOfAnsi("\x1b[1;1Htop\x1b[25;1Hbottom\r\n\r\nafter");
  EXPECT_EQ(At(screen, 1, 1).Byte, 't');
  EXPECT_EQ(At(screen, 25, 1).Byte, 'a');  // the line ends left the cursor on row 25
  EXPECT_EQ(At(screen, 25, 6).Byte, 'm');
  screen = ScreenOfAnsi("\x1b[25;79Hxyz");
  EXPECT_EQ(At(screen, 25, 80).Byte, 'y');
  EXPECT_EQ(At(screen, 1, 1).Byte, ' ');  // z fell off the end of the screen
}

TEST(ScreenOfAnsi, ColoursInTheVgaOrder) {
  struct Case {
    std::string sequences;
    std::uint8_t foreground, background;
  };
  const Case cases[] = {
      {"", 7, 0},
      {"\x1b[31m", 4, 0},
      {"\x1b[1;31m", 12, 0},
      {"\x1b[31;1m", 12, 0},
      {"\x1b[1;34m", 9, 0},
      {"\x1b[1;33m", 14, 0},
      {"\x1b[33m", 6, 0},
      {"\x1b[1;35m", 13, 0},
      {"\x1b[36;41m", 3, 4},
      {"\x1b[1;31m\x1b[0;37;40m", 7, 0},
      {"\x1b[1;32m\x1b[m", 7, 0},  // no parameter is 0
      {"\x1b[1;37m\x1b[37m", 15, 0},
  };
  for (const Case& c : cases) {
    const ColourCell cell = At(ScreenOfAnsi(c.sequences + "x"), 1, 1);
    EXPECT_EQ(cell.Foreground, c.foreground) << c.sequences.substr(1);
    EXPECT_EQ(cell.Background, c.background) << c.sequences.substr(1);
  }
}

TEST(ScreenOfAnsi, ClearingBlanksInTheCurrentColoursAndGoesHome) {
  const ColourScreen screen = ScreenOfAnsi("\x1b[9;9Hold\x1b[44m\x1b[2Jn");
  EXPECT_EQ(At(screen, 1, 1), (ColourCell{'n', 7, 1}));
  EXPECT_EQ(At(screen, 9, 9), (ColourCell{' ', 7, 1}));
  EXPECT_EQ(At(screen, 25, 80), (ColourCell{' ', 7, 1}));
}

}  // namespace
}  // namespace tolvarek
