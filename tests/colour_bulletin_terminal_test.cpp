// The colour bulletin as a caller's ANSI terminal shows it, libvterm playing the terminal.
#include <gtest/gtest.h>

#include "doubles/fake_file_system.h"
#include "files/colour_bulletin.h"
#include "platform/fixed_calendar.h"
#include "support/emulated_terminal.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/file_table.h"

namespace tolvarek {
namespace {

#ifdef TOLVAREK_HAVE_LIBVTERM
// Writes NEWS.CLR on the fake disk and returns its bytes. A file that is not there comes back as
// an empty string rather than an error.
std::string ColourBulletin() {
  FakeFileSystem disk;
  FileTable files(disk);
  RecordingDisplay display(true);
  Console console(display);
  Printer printer(console, files);
  FixedCalendar clock({1992, 3, 8});
  DirectRunner runner;
  const CallTally tally{.Calls = 12,
                        .Uploads = 3,
                        .Downloads = 7,
                        .Comments = 1,
                        .Pages = 0,
                        .BulletinsRead = 5,
                        .MessagesWritten = 4,
                        .MessagesDeleted = 2,
                        .DoorsUsed = 0,
                        .LocalLogons = 1,
                        .FromDate = "03-01-92"};
  // 79 copies of code 196 (C4 hex), one short of the screen's 80 columns. The test looks for the
  // rule on row 9, columns 1 to 79.
  const std::string rule(79, '\xc4');
  files.OpenFile("NEWS.CLR", 1, FileMode::Output);
  WriteColourBulletin(printer, runner, 1, {tally, "Harbour Lights", "1", rule, clock});
  files.CloseFile(1);
  return disk.Contents("C:\\NEWS.CLR").value_or("");
}
#endif

TEST(ColourBulletinOnATerminal, RowsColoursAndColumns) {
#ifndef TOLVAREK_HAVE_LIBVTERM
  GTEST_SKIP() << kNoTerminalEmulator;
#else
  EmulatedTerminal terminal(25, 80);
  // Something for the bulletin to erase: without it, the blank row 1 checked at the end would
  // prove nothing.
  terminal.Feed("leftover text from the previous screen");
  // The file's last line end, on row 25, scrolls a 25-row terminal by one row; the screen is
  // checked as the bulletin drew it, just before that.
  const std::string bulletin = ColourBulletin();
  // Makes sure that the two bytes held back below are a line end and not part of the drawing.
  ASSERT_EQ(bulletin.substr(bulletin.size() - 2), "\r\n");
  terminal.Feed(AsCodePage437Terminal(bulletin.substr(0, bulletin.size() - 2)));

  // An emulator may report a bold colour as its plain number or as the bright one 8 higher, so
  // yellow passes as 3 or 11, but only with the bold attribute set.
  const auto isBright = [](const EmulatedCell& cell, int colour) {
    return cell.Bold && (cell.Foreground == colour || cell.Foreground == colour + 8);
  };
  constexpr int kYellow = 3, kMagenta = 5;
  for (int column = 1; column <= 79; ++column) {
    const EmulatedCell cell = terminal.Cell(9, column);
    EXPECT_EQ(cell.Character, 0x2500u) << column;  // code 196, the horizontal line
    EXPECT_TRUE(isBright(cell, kMagenta)) << column;
  }
  const std::string_view from = " From ";
  for (int column = 1; column <= 6; ++column) {
    const EmulatedCell cell = terminal.Cell(10, column);
    EXPECT_EQ(cell.Character, static_cast<unsigned char>(from[std::size_t(column) - 1])) << column;
    EXPECT_TRUE(isBright(cell, kYellow)) << column;
  }
  // The 26 columns are 6 for the word, 8 for the first date, 4 for the middle and 8 for the
  // second, so the clock's year 1992 is compared only as far as 19.
  EXPECT_EQ(terminal.Row(10).substr(0, 26), " From 03-01-92 to 03-08-19");
  // The first digits of 12 calls, 3 uploads, 7 downloads, 4 messages written and 2 deleted, from
  // row 13 down. All five differ, so two rows swapped would fail.
  const char firstDigits[] = {'1', '3', '7', '4', '2'};
  for (int row = 13; row <= 17; ++row) {
    EXPECT_EQ(terminal.Cell(row, 25).Character, static_cast<std::uint32_t>(' ')) << row;
    EXPECT_EQ(terminal.Cell(row, 26).Character,
              static_cast<std::uint32_t>(firstDigits[std::size_t(row) - 13]))
        << row;
  }
  EXPECT_EQ(terminal.Row(1), std::string(80, ' '));  // the screen was erased
  EXPECT_EQ(terminal.Cell(25, 1).Character, static_cast<std::uint32_t>(' '));
  EXPECT_FALSE(terminal.Cell(25, 1).Bold);
  // Nothing has scrolled so far, so the row numbers used above are those the bulletin drew on.
  EXPECT_EQ(terminal.ScrolledLines(), 0);
  terminal.Feed("\r\n");
  EXPECT_EQ(terminal.ScrolledLines(), 1);
#endif
}

}  // namespace
}  // namespace tolvarek
