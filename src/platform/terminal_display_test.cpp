#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal_frame.h"
#include "support/emulated_terminal.h"
#include "support/recording_sink.h"
#include "support/screen_text.h"

namespace tolvarek {
namespace {

// A progress screen with every code page 437 byte on it, control codes included.
ScreenImage SampleScreen() {
  ScreenImage screen = BlankScreen();
  PutRow(screen, 1, "Wendmore caller statistics - node 1");
  PutRow(screen, 3, "\xc9\xcd\xcd\xbb Reading line 1432 of 5000 \xdb\xdb\xdb\xb0\xb0");
  for (int block = 0; block < 4; ++block) {
    std::string codes;
    for (int code = block * 64; code < block * 64 + 64; ++code)
      codes.push_back(static_cast<char>(code));
    PutRow(screen, 6 + block, codes);
  }
  std::string last;
  for (int column = 0; column < kScreenColumns; ++column)
    last.push_back(static_cast<char>(0xB0 + column % 44));
  PutRow(screen, 25, last);
  screen.CursorRow = 25;
  screen.CursorColumn = 81;
  return screen;
}

TEST(TerminalDisplay, TextBeforeTheFirstScreenFlowsAsGlyphs) {
  RecordingSink out;
  TerminalDisplay display(out);
  EXPECT_FALSE(display.IsStream());
  display.WriteText("** ERROR \xc4 \x1b\x01\x84");
  display.WriteLineEnd();
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "** ERROR \u2500 \u2190\u263a\u00e4\r\n");
}

TEST(TerminalDisplay, NextScreenRewritesOnlyTheRowThatChanged) {
  RecordingSink out;
  TerminalDisplay display(out);
  ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Flush();
  const std::string first = out.TakeOutput();
  EXPECT_NE(first.find("\x1b[25;1H" + Cp437ToUtf8(RowText(screen, 25))), std::string::npos);

  PutRow(screen, 3, "\xc9\xcd\xcd\xbb Reading line 1433 of 5000 \xdb\xdb\xdb\xb0\xb0");
  screen.CursorRow = 4;
  screen.CursorColumn = 1;
  display.ShowScreen(screen);
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "\x1b[3;1H" + Cp437ToUtf8(RowText(screen, 3)) + "\x1b[4;1H");
}

// Lines of standard error that follow go below the screen's last row: the row after it on a
// taller window, or a scrolled row on a window of 25 rows or fewer. Flowing text needs no room.
TEST(TerminalDisplay, LeavingTheScreenGoesBelowItsLastRow) {
  struct Case {
    int windowRows;
    std::string_view leave;
  };
  for (const Case c :
       {Case{30, "\x1b[25;1H\r\n"}, Case{25, "\x1b[25;1H\r\n"}, Case{20, "\x1b[20;1H\r\n"}}) {
    RecordingSink out({c.windowRows, kScreenColumns});
    TerminalDisplay display(out);
    display.ShowScreen(SampleScreen());
    display.LeaveScreen();
    EXPECT_TRUE(out.Output().ends_with(c.leave)) << c.windowRows;
  }
  RecordingSink flowing;
  TerminalDisplay display(flowing);
  display.WriteText("** ERROR - File or path not found.");
  display.WriteLineEnd();
  display.LeaveScreen();
  EXPECT_EQ(flowing.Output(), "** ERROR - File or path not found.\r\n");
}

TEST(TerminalDisplay, ScreenWaitingAtTheEndIsDrawn) {
  RecordingSink out;
  {
    TerminalDisplay display(out);
    ScreenImage screen = SampleScreen();
    display.ShowScreen(screen);
    PutRow(screen, 2, "Saving - C:\\BBS\\BULLET1.CLR");
    display.ShowScreen(screen);
  }
  EXPECT_NE(out.TakeOutput().find("Saving - C:\\BBS\\BULLET1.CLR"), std::string::npos);
}

// A redraw asked for (by a signal handler) waits for the program's next frame, and draws every
// row at the window's size as it is then.
TEST(TerminalDisplay, RedrawAskedForDrawsEveryRowAtTheNewSize) {
  RecordingSink out({25, 80});
  TerminalDisplay display(out);
  display.AskForRedrawInFull();
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "") << "nothing to draw again before the first screen";
  display.ShowScreen(SampleScreen());
  display.Flush();
  out.TakeOutput();

  out.Resize({20, 60});
  display.AskForRedrawInFull();
  EXPECT_EQ(out.TakeOutput(), "");
  display.Flush();
  const std::string smaller = out.TakeOutput();
  EXPECT_TRUE(smaller.starts_with("\x1b[0m\x1b[1;1H")) << smaller;
  EXPECT_NE(smaller.find("\x1b[20;1H"), std::string::npos);
  EXPECT_EQ(smaller.find("\x1b[21;1H"), std::string::npos);
}

// A signal handler that left the screen (Ctrl-Z) wrote CSI row;1H and a line end from the row
// the display tells; then there is nothing more to leave until the next frame, which draws the
// screen whole.
TEST(TerminalDisplay, ScreenLeftByTheHostIsDrawnWholeNextTime) {
  RecordingSink out({30, 80});
  TerminalDisplay display(out);
  EXPECT_EQ(display.RowToLeaveFrom(), 0);
  ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Flush();
  EXPECT_EQ(display.RowToLeaveFrom(), 25);
  display.LeftByTheHost();
  EXPECT_EQ(display.RowToLeaveFrom(), 0);
  out.TakeOutput();
  display.LeaveScreen();
  const std::string left = out.TakeOutput();
  EXPECT_EQ(left, BuildFrame(screen, screen, 30, 80, true) + "\x1b[25;1H\r\n");
  EXPECT_EQ(display.RowToLeaveFrom(), 0);
}

// In the background nothing is drawn and the screens wait; with the terminal back, the newest
// screen is drawn whole, and the host is asked before every frame.
TEST(TerminalDisplay, ProgramInTheBackgroundDrawsNothingUntilItHasTheTerminal) {
  struct Foreground : TerminalForeground {
    bool HaveTheTerminal() override {
      ++asked;
      return have;
    }
    bool have = false;
    int asked = 0;
  } foreground;
  RecordingSink out({25, 80});
  TerminalDisplay display(out, &foreground);
  ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  PutRow(screen, 2, "Line 2 read in the background");
  display.ShowScreen(screen);
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "");
  EXPECT_EQ(display.RowToLeaveFrom(), 0);
  EXPECT_GE(foreground.asked, 1);

  foreground.have = true;
  display.CatchUp();
  display.Flush();
  const std::string drawn = out.TakeOutput();
  EXPECT_TRUE(drawn.starts_with("\x1b[0m\x1b[1;1H")) << drawn;
  EXPECT_NE(drawn.find("Line 2 read in the background"), std::string::npos);

  // Sent to the background again after Ctrl-Z: the shell's text is drawn over when it is back.
  display.LeftByTheHost();
  foreground.have = false;
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "");
  foreground.have = true;
  display.Flush();
  EXPECT_TRUE(out.TakeOutput().starts_with("\x1b[0m\x1b[1;1H"));
}

// Lines of standard error before the last key wait go below the screen only where the window
// has rows for them and for the cursor after them; the cursor then goes back to the screen's,
// and a later redraw keeps them. The end leaves the cursor below them.
TEST(TerminalDisplay, LinesBelowTheScreenOnlyWhereTheyFit) {
  const std::vector<std::string> lines = {"tolvarek: ./TOLVAREK.DEF: cannot read: the file ends",
                                          std::string(100, 'x')};
  struct Case {
    int windowRows;
    bool fit;
  };
  for (const Case c : {Case{25, false}, Case{28, false}, Case{29, true}, Case{40, true}}) {
    RecordingSink out({c.windowRows, 80});
    TerminalDisplay display(out);
    ScreenImage screen = SampleScreen();
    screen.CursorRow = 24;
    screen.CursorColumn = 32;
    display.ShowScreen(screen);
    ASSERT_EQ(display.MakeRoomBelow(lines), c.fit) << c.windowRows;
    if (!c.fit) continue;
    EXPECT_TRUE(out.TakeOutput().ends_with("\x1b[26;1H")) << c.windowRows;
    display.Flush();
    EXPECT_EQ(out.TakeOutput(), "\x1b[24;32H") << c.windowRows;
    display.AskForRedrawInFull();
    display.Flush();
    const std::string redrawn = out.TakeOutput();
    EXPECT_EQ(redrawn.find("\x1b[26;1H"), std::string::npos) << c.windowRows;
    if (c.windowRows > 28) {
      EXPECT_NE(redrawn.find("\x1b[29;1H\x1b[J"), std::string::npos);
    }
    display.Finish();
    EXPECT_EQ(out.TakeOutput(), "\x1b[29;1H") << c.windowRows;
  }
}

// Before the first screen the text flows at the cursor: the lines follow it on a row of their
// own, and the console's next line end is the one already made.
TEST(TerminalDisplay, LinesAfterFlowingTextTakeTheNextLineEnd) {
  RecordingSink out;
  TerminalDisplay display(out);
  display.WriteText("Hit any key to return to system");
  EXPECT_TRUE(display.MakeRoomBelow(std::vector<std::string>{"tolvarek: why"}));
  EXPECT_EQ(out.TakeOutput(), "Hit any key to return to system\r\n");
  display.WriteLineEnd();
  display.WriteLineEnd();
  EXPECT_EQ(out.TakeOutput(), "\r\n");
}

// At the end the shell's prompt goes below the last row written, never over the summary.
TEST(TerminalDisplay, FinishLeavesTheCursorBelowTheLastRowWritten) {
  struct Case {
    const char* what;
    int windowRows;
    int lastRow;
    int cursorRow;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"the cursor already below", 25, 20, 21, ""},
      {"rows written below the cursor", 25, 22, 21, "\x1b[23;1H"},
      {"the last row written", 25, 25, 21, "\x1b[25;1H\r\n"},
      {"the last row written, a taller window", 30, 25, 21, "\x1b[26;1H"},
      {"a window smaller than the screen", 20, 22, 21, ""},
  };
  for (const Case& c : cases) {
    RecordingSink out({c.windowRows, 80});
    TerminalDisplay display(out);
    ScreenImage screen = BlankScreen();
    PutRow(screen, 1, "TOLVAREK");
    PutRow(screen, c.lastRow, "Moving CALLERS.LOG into CALLBACK.LOG File -");
    screen.CursorRow = c.cursorRow;
    display.ShowScreen(screen);
    display.Flush();
    out.TakeOutput();
    display.Finish();
    EXPECT_EQ(out.TakeOutput(), c.bytes) << c.what;
    display.Finish();
    EXPECT_EQ(out.TakeOutput(), "") << c.what;
  }
}

#ifdef TOLVAREK_HAVE_LIBVTERM

// Without scrolling the terminal beyond the lines it had scrolled before.
void ExpectShows(const EmulatedTerminal& emulator, const ScreenImage& screen, int rows, int columns,
                 int scrolledBefore = 0) {
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(emulator.Row(row),
              Cp437ToUtf8(RowText(screen, row).substr(0, static_cast<std::size_t>(columns))))
        << "row " << row;
  }
  const std::pair<int, int> cursor{std::min(screen.CursorRow, rows),
                                   std::min({screen.CursorColumn, 80, columns})};
  EXPECT_EQ(emulator.Cursor(), cursor);
  EXPECT_EQ(emulator.ScrolledLines(), scrolledBefore);
}

#endif

TEST(TerminalDisplayInEmulator, ShowsTheConsoleScreenAndItsChanges) {
#ifndef TOLVAREK_HAVE_LIBVTERM
  GTEST_SKIP() << kNoTerminalEmulator;
#else
  RecordingSink terminal({25, 80});
  EmulatedTerminal emulator(25, 80);
  TerminalDisplay display(terminal);

  display.WriteText("C:\\BBS>tolvarek \xc4\xc4");
  display.WriteLineEnd();
  display.Flush();
  emulator.Feed(terminal.TakeOutput());
  EXPECT_EQ(emulator.Row(1), "C:\\BBS>tolvarek \u2500\u2500" + std::string(62, ' '));
  EXPECT_EQ(emulator.Cursor(), std::make_pair(2, 1));

  ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Flush();
  emulator.Feed(terminal.TakeOutput());
  ExpectShows(emulator, screen, 25, 80);

  PutRow(screen, 12, "Callers       \xb3 1432");
  PutRow(screen, 1, "");
  screen.CursorRow = 13;
  screen.CursorColumn = 5;
  display.ShowScreen(screen);
  display.Flush();
  emulator.Feed(terminal.TakeOutput());
  ExpectShows(emulator, screen, 25, 80);
#endif
}

TEST(TerminalDisplayInEmulator, SmallTerminalShowsWhatFitsWithoutScrolling) {
#ifndef TOLVAREK_HAVE_LIBVTERM
  GTEST_SKIP() << kNoTerminalEmulator;
#else
  RecordingSink terminal({20, 60});
  EmulatedTerminal emulator(20, 60);
  TerminalDisplay display(terminal);
  const ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Flush();
  emulator.Feed(terminal.TakeOutput());
  ExpectShows(emulator, screen, 20, 60);
#endif
}

// What the shell left in a window larger than the console is gone with the first screen; the
// screen stands at the top left.
TEST(TerminalDisplayInEmulator, LargerWindowShowsTheScreenAndNothingElse) {
#ifndef TOLVAREK_HAVE_LIBVTERM
  GTEST_SKIP() << "install libvterm-dev";
#else
  RecordingSink terminal({40, 120});
  EmulatedTerminal emulator(40, 120);
  for (int row = 1; row <= 40; ++row) emulator.Feed(std::string(120, '#'));
  TerminalDisplay display(terminal);
  ScreenImage screen = SampleScreen();
  screen.CursorRow = 21;
  screen.CursorColumn = 1;
  display.ShowScreen(screen);
  display.Flush();
  emulator.Feed(terminal.TakeOutput());
  for (int row = 1; row <= 40; ++row) {
    const std::string beyond = row <= kScreenRows ? Cp437ToUtf8(RowText(screen, row)) : "";
    EXPECT_EQ(emulator.Row(row), beyond + std::string(row <= kScreenRows ? 40 : 120, ' '))
        << "row " << row;
  }
  EXPECT_EQ(emulator.Cursor(), std::make_pair(21, 1));
#endif
}

// Smaller and back: each size shows the screen as it fits, nothing of the drawing before it.
TEST(TerminalDisplayInEmulator, ResizedWindowIsDrawnAgainInFull) {
#ifndef TOLVAREK_HAVE_LIBVTERM
  GTEST_SKIP() << "install libvterm-dev";
#else
  RecordingSink terminal({25, 80});
  EmulatedTerminal emulator(25, 80);
  TerminalDisplay display(terminal);
  const ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Flush();
  emulator.Feed(terminal.TakeOutput());

  struct Size {
    int rows;
    int columns;
  };
  for (const Size size : {Size{20, 60}, Size{25, 80}}) {
    // A shrinking terminal pushes rows above the cursor out of its window.
    emulator.Resize(size.rows, size.columns);
    emulator.Feed("\x1b[1;1Hthe shell's text after the resize");
    const int scrolled = emulator.ScrolledLines();
    terminal.Resize({size.rows, size.columns});
    display.AskForRedrawInFull();
    display.Flush();
    emulator.Feed(terminal.TakeOutput());
    ExpectShows(emulator, screen, size.rows, size.columns, scrolled);
  }
#endif
}

}  // namespace
}  // namespace tolvarek
