/*
 * Feeds BuildFrame pairs of screens and checks the bytes it returns, with no terminal involved. A
 * test starts from a blank screen, changes a copy with PutRow and the cursor fields, then passes
 * both with a window size and the redraw flag. Small frames are compared whole; full redraws are
 * probed by prefix, ending and counted sequences.
 */
#include "platform/terminal_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "support/screen_text.h"

namespace tolvarek {
namespace {

// The glyphs of a whole row that starts with the text.
std::string RowGlyphs(std::string_view cp437) {
  std::string padded(cp437);
  // A changed row is sent at full width, so the expected text needs its trailing blanks as well.
  padded.resize(kScreenColumns, ' ');
  return Cp437ToUtf8(padded);
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(BuildFrame, RedrawsOnlyTheRowThatChanged) {
  const ScreenImage shown = BlankScreen();
  ScreenImage next = shown;
  PutRow(next, 7, "Calls made \xc4\xc4 12");
  next.CursorRow = 7;
  next.CursorColumn = 6;
  EXPECT_EQ(BuildFrame(shown, next, 25, 80, false),
            "\x1b[7;1H" + RowGlyphs("Calls made \xc4\xc4 12") + "\x1b[7;6H");
}

TEST(BuildFrame, MovesOnlyTheCursorWhenNoRowChanged) {
  const ScreenImage shown = BlankScreen();
  ScreenImage next = shown;
  EXPECT_EQ(BuildFrame(shown, next, 25, 80, false), "");
  next.CursorRow = 19;
  // Column 81 is the state after a full row; the frame places the cursor on column 80 instead.
  next.CursorColumn = 81;
  EXPECT_EQ(BuildFrame(shown, next, 25, 80, false), "\x1b[19;80H");
}

TEST(BuildFrame, FirstFrameDrawsEveryRowInTheDefaultColours) {
  const ScreenImage shown = BlankScreen();
  ScreenImage next = shown;
  PutRow(next, 25, "last row");
  next.CursorRow = 3;
  next.CursorColumn = 10;
  const std::string frame = BuildFrame(shown, next, 25, 80, true);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(frame.rfind("\x1b[0m", 0), 0u);
  EXPECT_EQ(Occurrences(frame, "\x1b[0m"), 1u);
  for (int row = 1; row <= kScreenRows; ++row) {
    // The closing cursor move, to row 3 and column 10, does not match row 3's pattern, so the
    // count stays at one.
    EXPECT_EQ(Occurrences(frame, "\x1b[" + std::to_string(row) + ";1H"), 1u) << row;
  }
  EXPECT_NE(frame.find("\x1b[25;1H" + RowGlyphs("last row")), std::string::npos);
  EXPECT_TRUE(frame.ends_with("\x1b[3;10H"));
}

TEST(BuildFrame, SmallTerminalGetsTheRowsAndColumnsThatFit) {
  ScreenImage next = BlankScreen();
  PutRow(next, 1, std::string(80, 'x'));
  next.CursorRow = 25;
  next.CursorColumn = 70;
  const std::string frame = BuildFrame(BlankScreen(), next, 20, 60, true);
  // Row 2's position follows the 60th glyph directly: the text is cut there and nothing wraps.
  EXPECT_NE(frame.find("\x1b[1;1H" + std::string(60, 'x') + "\x1b[2;1H"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[21;1H"), std::string::npos);
  EXPECT_TRUE(frame.ends_with("\x1b[20;60H"));

  ScreenImage below = next;
  PutRow(below, 22, "out of sight");
  PutRow(below, 3, std::string(60, ' ') + "beyond the edge");
  // Row 22 lies under the 20 visible rows and the new text on row 3 starts at column 61. Both
  // cursors clamp to row 20, column 60, so nothing visible differs.
  EXPECT_EQ(BuildFrame(next, below, 20, 60, false), "");
}

// What the shell left to the right of the screen and below it goes with the first frame; the
// frames after it touch nothing but the screen.
TEST(BuildFrame, FullFrameEmptiesALargerWindowBeyondTheScreen) {
  ScreenImage next = BlankScreen();
  PutRow(next, 1, "banner");
  next.CursorRow = 4;
  const std::string frame = BuildFrame(BlankScreen(), next, 40, 120, true);
  EXPECT_NE(frame.find("\x1b[1;1H" + RowGlyphs("banner") + "\x1b[K\x1b[2;1H"), std::string::npos);
  EXPECT_EQ(Occurrences(frame, "\x1b[K"), 25u);
  EXPECT_TRUE(frame.ends_with("\x1b[26;1H\x1b[J\x1b[4;1H"));

  ScreenImage changed = next;
  PutRow(changed, 2, "row two");
  EXPECT_EQ(BuildFrame(next, changed, 40, 120, false),
            "\x1b[2;1H" + RowGlyphs("row two") + "\x1b[4;1H");
  // A window of exactly 25 by 80 has nothing beyond the screen, so even a full redraw sends
  // neither erase.
  EXPECT_EQ(BuildFrame(next, changed, 25, 80, true).find("\x1b[K"), std::string::npos);
  EXPECT_EQ(BuildFrame(next, changed, 25, 80, true).find("\x1b[J"), std::string::npos);
}

}  // namespace
}  // namespace tolvarek
