#include "platform/terminal_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cp437.h"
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

TEST(TerminalDisplay, LastScreenOfABurstIsDrawnWithoutAFlush) {
  RecordingSink terminal;
  TerminalDisplay display(terminal);
  ScreenImage screen = SampleScreen();
  for (int line = 1; line <= 300; ++line) {
    PutRow(screen, 2, "Line " + std::to_string(line) + " read");
    display.ShowScreen(screen);
  }
  EXPECT_TRUE(terminal.AwaitOutput("Line 300 read"));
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

TEST(TerminalDisplay, RedrawInFullDrawsEveryRowAtTheNewSize) {
  RecordingSink out({25, 80});
  TerminalDisplay display(out);
  ScreenImage screen = SampleScreen();
  display.RedrawInFull();
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "") << "nothing to draw again before the first screen";
  display.ShowScreen(screen);
  display.Flush();
  out.TakeOutput();

  out.Resize({20, 60});
  display.RedrawInFull();
  const std::string smaller = out.TakeOutput();
  EXPECT_TRUE(smaller.starts_with("\x1b[0m\x1b[1;1H")) << smaller;
  EXPECT_NE(smaller.find("\x1b[20;1H"), std::string::npos);
  EXPECT_EQ(smaller.find("\x1b[21;1H"), std::string::npos);
}

// While the shell has the terminal nothing is drawn; back from it, the newest screen is drawn
// whole. The stand-in for the shell's lines comes after the screen's last row.
TEST(TerminalDisplay, SuspendedDisplayDrawsNothingUntilItResumes) {
  RecordingSink out({25, 80});
  TerminalDisplay display(out);
  ScreenImage screen = SampleScreen();
  display.ShowScreen(screen);
  display.Suspend();
  EXPECT_TRUE(out.TakeOutput().ends_with("\x1b[25;1H\r\n"));

  PutRow(screen, 2, "Line 2 read while stopped");
  display.ShowScreen(screen);
  display.RedrawInFull();
  display.LeaveScreen();
  display.Suspend();
  display.Flush();
  EXPECT_EQ(out.TakeOutput(), "");

  display.Resume();
  const std::string resumed = out.TakeOutput();
  EXPECT_TRUE(resumed.starts_with("\x1b[0m\x1b[1;1H")) << resumed;
  EXPECT_NE(resumed.find("Line 2 read while stopped"), std::string::npos);
  EXPECT_NE(resumed.find("\x1b[25;1H"), std::string::npos);
}

// The answers to a resize or a suspension come from another thread while the program shows its
// screens; whatever the order, the terminal ends up showing the last screen.
TEST(TerminalDisplay, RedrawsFromAnotherThreadWhileScreensArrive) {
  RecordingSink out({25, 80});
  TerminalDisplay display(out);
  std::atomic<bool> done{false};
  std::thread answering([&] {
    for (int round = 0; !done; ++round) {
      if (round % 3 == 0) display.RedrawInFull();
      if (round % 3 == 1) display.Suspend();
      if (round % 3 == 2) display.Resume();
    }
    display.Resume();
  });
  ScreenImage screen = SampleScreen();
  for (int line = 1; line <= 2000; ++line) {
    PutRow(screen, 2, "Line " + std::to_string(line) + " read");
    display.ShowScreen(screen);
    if (line % 100 == 0) display.Flush();
  }
  done = true;
  answering.join();
  display.Flush();
  EXPECT_TRUE(out.AwaitOutput("Line 2000 read"));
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
    display.RedrawInFull();
    emulator.Feed(terminal.TakeOutput());
    ExpectShows(emulator, screen, size.rows, size.columns, scrolled);
  }
#endif
}

}  // namespace
}  // namespace tolvarek
