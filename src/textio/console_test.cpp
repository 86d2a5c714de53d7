/*
 * Drives a Console over a recording display and checks the cells, the cursor, the bytes written
 * and how often an image is shown. The screen tests start from a cleared console, the stream tests
 * from a display that says it is a stream, and the flowing tests from a terminal display on which
 * nothing has yet been cleared or placed. The first clear or placement ends flowing output for
 * good, so flowing text has to be printed before it. The last test takes pairs of consoles through
 * all three ways of output.
 */
#include "textio/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/raised_error.h"
#include "support/recording_display.h"

namespace tolvarek {
namespace {

// A terminal console after its first clear: the screen image.
class ScreenConsole : public ::testing::Test {
 protected:
  // The clear takes the console out of flowing output; without it, text put before a cursor is
  // placed would go to the display as bytes and leave the cells blank.
  ScreenConsole() { console.ClearScreen(); }

  void PutAt(int row, int column, std::string_view text) {
    console.PlaceCursor(row, column);
    console.PutText(text);
  }
  std::string Row(int row) const { return TrimmedRowText(console.Screen(), row); }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(console.Screen().CursorRow, row);
    EXPECT_EQ(console.Screen().CursorColumn, column);
  }

  // The display must stay declared before the console, which keeps a reference to it and asks it
  // in its constructor whether it is a stream.
  RecordingDisplay display{false};
  Console console{display};
};

TEST_F(ScreenConsole, TextPastTheRowEndContinuesOnTheNextRow) {
  console.PutText(std::string(80, 'a') + std::string(20, 'b'));
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  EXPECT_EQ(Row(2), std::string(20, 'b'));
  ExpectCursor(2, 21);
}

// Column 81 stands for a full row: the wrap is put off until another character comes. So the line
// end here goes one row down, to row 2, and leaves no empty row between.
TEST_F(ScreenConsole, FullRowWaitsForTheNextCharacter) {
  console.PutText(std::string(80, 'a'));
  ExpectCursor(1, 81);
  EXPECT_EQ(console.PrintColumn(), 80);
  EXPECT_EQ(Row(2), "");
  console.LineEnd();
  ExpectCursor(2, 1);
}

TEST_F(ScreenConsole, LineEndScrollsOnlyTheWindow) {
  struct Case {
    int fromRow;
    bool scrolls;
  };
  // From row 23 the cursor just moves to row 24. From row 24 the window scrolls under it, and from
  // row 25 the window scrolls too and the cursor comes back to row 24, so all three cases end at
  // the same place.
  for (const Case c : {Case{23, false}, Case{24, true}, Case{25, true}}) {
    SCOPED_TRACE(c.fromRow);
    console.ClearScreen();
    PutAt(1, 1, "first");
    PutAt(2, 1, "second");
    PutAt(24, 1, "last of the window");
    PutAt(25, 1, "status");
    console.PlaceCursor(c.fromRow, 7);
    console.LineEnd();
    ExpectCursor(24, 1);
    EXPECT_EQ(Row(1), c.scrolls ? "second" : "first");
    EXPECT_EQ(Row(23), c.scrolls ? "last of the window" : "");
    EXPECT_EQ(Row(24), c.scrolls ? "" : "last of the window");
    EXPECT_EQ(Row(25), "status");
  }
}

TEST_F(ScreenConsole, ControlCodesAct) {
  struct Case {
    std::string_view text;
    int row, column;
  };
  // Each text starts at row 2, column 5. A tab puts at least one space: after "abcd" the cursor is
  // already on tab stop 9, so it goes on to 17. CR and LF each go to a new row, so the pair goes
  // down two, to row 4. ESC and codes 1, 8 and 26 fill a cell each, which takes "\x1b[0m" to
  // column 9.
  const Case cases[] = {
      {"\a", 2, 5},   {"\t", 2, 9},      {"abcd\t", 2, 17},      {"\v", 1, 1}, {"\x1c", 2, 6},
      {"\x1d", 2, 4}, {"\x1e", 1, 5},    {"\x1f", 3, 5},         {"\n", 3, 1}, {"\r", 3, 1},
      {"\r\n", 4, 1}, {"\x1b[0m", 2, 9}, {"\x01\x08\x1a", 2, 8}, {"\f", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    console.PlaceCursor(2, 5);
    console.PutText(c.text);
    ExpectCursor(c.row, c.column);
  }
}

TEST_F(ScreenConsole, EscapeIsACellByte) {
  PutAt(2, 1, "\x1b[1m");
  EXPECT_EQ(Row(2), "\x1b[1m");
}

// The form feed blanks rows 1 to 24 only, unlike ClearScreen, which blanks all 25.
TEST_F(ScreenConsole, FormFeedClearsTheWindowButNotRowTwentyFive) {
  PutAt(24, 1, "window");
  PutAt(25, 1, "status");
  console.PutText("\f");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(25), "status");
  ExpectCursor(1, 1);
}

TEST_F(ScreenConsole, ClearScreenBlanksRowTwentyFiveToo) {
  PutAt(25, 1, "status");
  console.ClearScreen();
  EXPECT_EQ(Row(25), "");
  ExpectCursor(1, 1);
}

TEST_F(ScreenConsole, PlaceCursorRefusesPlacesOffTheScreen) {
  struct Case {
    int row, column, error;
  };
  // An error of 0 stands for a place that is accepted. Column 81 is refused even though the cursor
  // can stand there after a full row.
  const Case cases[] = {{25, 1, 0}, {1, 80, 0}, {26, 1, 5}, {0, 1, 5}, {1, 0, 5}, {1, 81, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    // Gives each case a known cursor, so that a refused place can be seen to leave it at 3,7.
    console.PlaceCursor(3, 7);
    EXPECT_EQ(RaisedError([&] { console.PlaceCursor(c.row, c.column); }), c.error);
    if (c.error == 0) {
      ExpectCursor(c.row, c.column);
    } else {
      ExpectCursor(3, 7);
    }
  }
}

TEST_F(ScreenConsole, LineEndAfterAPlacedCursorIsOneRowDown) {
  console.PlaceCursor(5, 10);
  console.LineEnd();
  console.PutText("Overflow");
  console.LineEnd();
  EXPECT_EQ(Row(6), "Overflow");
  ExpectCursor(7, 1);
}

// What the progress step does for every line of the log.
void RedrawProgressRows(Console& console) {
  console.PlaceCursor(1, 1);
  console.PutText("TOLVAREK caller information");
  console.LineEnd();
  console.LineEnd();
  console.PutText("Working: ");
  console.LineEnd();
}

TEST_F(ScreenConsole, ShowsTheImageOnlyWhenACellChanged) {
  RedrawProgressRows(console);
  // Counted after the first drawing, which does change cells. The hundred that follow write the
  // same bytes over them and only move the cursor, so no image is due.
  const int shows = display.ShowCount;
  for (int line = 0; line < 100; ++line) RedrawProgressRows(console);
  PutAt(3, 1, "Working: \n");
  EXPECT_EQ(display.ShowCount, shows);

  // "Working: " takes columns 1 to 9, so the bracket lands in a blank cell at column 10, and that
  // one change shows one image.
  PutAt(3, 10, "[");
  EXPECT_EQ(display.ShowCount, shows + 1);
  EXPECT_EQ(TrimmedRowText(display.Shown, 3), "Working: [");
}

// Placing the cursor changes no cell, so the move waits for Flush, which compares the cursor with
// that of the last image shown. The second Flush finds them equal and only flushes the display.
TEST_F(ScreenConsole, FlushShowsAMovedCursor) {
  console.PutText("x");
  console.PlaceCursor(4, 1);
  const int shows = display.ShowCount;
  console.Flush();
  EXPECT_EQ(display.ShowCount, shows + 1);
  EXPECT_EQ(display.Shown.CursorRow, 4);
  EXPECT_EQ(display.FlushCount, 1);
  console.Flush();
  EXPECT_EQ(display.ShowCount, shows + 1);
  EXPECT_EQ(display.FlushCount, 2);
}

TEST(StreamConsole, WritesBytesWithCrLfAndNeverBreaks) {
  RecordingDisplay display(true);
  Console console(display);
  console.PutText(std::string(100, 'a'));
  EXPECT_EQ(console.PrintColumn(), 100);
  console.LineEnd();
  console.LineEnd();
  EXPECT_EQ(display.Output, std::string(100, 'a') + "\r\n\r\n");
  EXPECT_EQ(console.PrintColumn(), 0);
}

TEST(StreamConsole, CountsTheColumnOnTheStream) {
  struct Case {
    std::string_view text;
    int column;
  };
  // Unlike on the screen, ESC takes no column here, so "\x1b[1mab" counts 5 of its 6 bytes. CR
  // sets the count back to 0, which leaves 2 for "de", while LF leaves it as it was.
  const Case cases[] = {
      {"\x1b[1mab", 5}, {"abc\rde", 2}, {"ab\n", 2}, {"\x7f\xc4\xff", 3}, {"\x05\x02", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    RecordingDisplay display(true);
    Console console(display);
    console.PutText(c.text);
    EXPECT_EQ(console.PrintColumn(), c.column);
    EXPECT_EQ(display.Output, c.text);
  }
}

TEST(StreamConsole, ClearAndPlaceActOnTheScreenOnly) {
  RecordingDisplay display(true);
  Console console(display);
  console.PutText("abc");
  console.ClearScreen();
  console.PlaceCursor(10, 10);
  // The range is checked before the mode, so a place off the screen raises error 5 on a stream as
  // well, where a valid place does nothing.
  EXPECT_EQ(RaisedError([&] { console.PlaceCursor(26, 1); }), 5);
  console.Flush();
  EXPECT_EQ(display.Output, "abc");
  EXPECT_EQ(console.PrintColumn(), 3);
  EXPECT_EQ(display.ShowCount, 0);
  EXPECT_EQ(display.FlushCount, 1);
}

TEST(FlowingConsole, FlowsUntilTheFirstScreenAndEndsRowsAfterColumn80) {
  RecordingDisplay display(false);
  Console console(display);
  console.PutText(std::string(85, 'a'));
  EXPECT_EQ(console.PrintColumn(), 5);
  console.LineEnd();
  console.PutText(std::string(80, 'b'));
  console.LineEnd();
  // The row is broken only when an 81st character comes. The 85 characters therefore get one break
  // after the 80th, while the row of exactly 80 gets no line end but its own.
  EXPECT_EQ(display.Output, std::string(80, 'a') + "\r\n" + std::string(5, 'a') + "\r\n" +
                                std::string(80, 'b') + "\r\n");
  EXPECT_EQ(display.ShowCount, 0);

  console.ClearScreen();
  console.PutText("Working: ");
  // The size is still that of the flowing output, 165 characters and three line ends of 2 bytes:
  // once the screen has begun, text reaches the display only in images.
  EXPECT_EQ(display.Output.size(), 85 + 80 + 3 * 2);
  EXPECT_EQ(TrimmedRowText(display.Shown, 1), "Working:");
}

TEST(FlowingConsole, FirstPlaceCursorStartsTheScreen) {
  RecordingDisplay display(false);
  Console console(display);
  console.PlaceCursor(3, 10);
  console.PutText("[");
  EXPECT_EQ(display.Output, "");
  EXPECT_EQ(TrimmedRowText(display.Shown, 3), "         [");
  // The bracket stands in column 10 and the cursor after it in column 11, which is 10 counted from
  // 0.
  EXPECT_EQ(console.PrintColumn(), 10);
}

// PutLine is PutText and LineEnd, also where a row already shows the line and only the cursor
// moves: on the screen (full rows, the bottom of the window, control codes, rows holding other
// text), on a stream and in flowing output.
TEST(AnyConsole, PutLineIsPutTextAndLineEnd) {
  // At column 75 there is room for 6 characters, so "banner" just fills the row. The 81 letters do
  // not fit in row 2, so PutLine must write them and let the last one wrap, although the row
  // already shows the first 80.
  const struct {
    int row, column;
    std::string text;
  } cases[] = {
      {1, 1, "banner"},
      {1, 1, ""},
      {1, 75, "banner"},
      {1, 75, "ba"},
      {3, 1, "Working: "},
      {3, 1, "Working! "},
      {24, 1, "banner"},
      {25, 1, "banner"},
      {2, 1, std::string(80, 'w')},
      {2, 1, std::string(81, 'w')},
      {1, 1, "ban\tner"},
      {1, 1, "ba\rnner"},
  };
  for (const bool stream : {false, true}) {
    for (const bool flowing : {false, true}) {
      // A stream never flows, which leaves three setups: screen, flowing and stream.
      if (stream && flowing) continue;
      for (const auto& c : cases) {
        RecordingDisplay displays[] = {RecordingDisplay(stream), RecordingDisplay(stream)};
        Console consoles[] = {Console(displays[0]), Console(displays[1])};
        // Both consoles are set up alike, so a difference at the end can come only from PutLine.
        for (Console& console : consoles) {
          if (!flowing) {
            console.ClearScreen();
            for (int row = 1; row <= kScreenRows; ++row) {
              console.PlaceCursor(row, 1);
              console.PutText(row == 2 ? std::string(80, 'w') : "banner");
            }
            // Row 3 holds more than the text "Working: ", which must still count as shown, since
            // only the text's own length is compared; "Working! " differs in its eighth byte and
            // has to be written.
            console.PlaceCursor(3, 1);
            console.PutText("Working: [\xfe\xfe]");
            console.PlaceCursor(c.row, c.column);
          }
        }
        const int shownBefore = displays[0].ShowCount;
        consoles[0].PutText(c.text);
        consoles[0].LineEnd();
        consoles[1].PutLine(c.text);
        const std::string where = c.text + " " + std::to_string(c.row) + "," +
                                  std::to_string(c.column) + (stream ? " stream" : "") +
                                  (flowing ? " flowing" : "");
        EXPECT_EQ(consoles[1].Screen().Cells, consoles[0].Screen().Cells) << where;
        EXPECT_EQ(consoles[1].Screen().CursorRow, consoles[0].Screen().CursorRow) << where;
        EXPECT_EQ(consoles[1].Screen().CursorColumn, consoles[0].Screen().CursorColumn) << where;
        EXPECT_EQ(consoles[1].PrintColumn(), consoles[0].PrintColumn()) << where;
        EXPECT_EQ(displays[1].Output, displays[0].Output) << where;
        EXPECT_EQ(displays[1].ShowCount, displays[0].ShowCount) << where;
        EXPECT_EQ(displays[1].Shown.Cells, displays[0].Shown.Cells) << where;
        // Row 1 already holds "banner" and a line end there does not scroll, so no cell changes
        // and no new image may be shown. At row 24 the same line would scroll the window.
        if (!stream && !flowing && c.row == 1 && c.column == 1 && c.text == "banner") {
          EXPECT_EQ(displays[1].ShowCount, shownBefore) << "a row that shows its line is left be";
        }
      }
    }
  }
}

}  // namespace
}  // namespace tolvarek
