// Whole runs of the report on a board in memory: what the sysop sees, what the board keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_board.h"
#include "support/screen_text.h"

namespace tolvarek {
namespace {

// Runs the report against a board held in memory and compares the screen, the output stream and
// the files left on its disk with exact expected text. A test builds a FakeBoard from the log's
// text, changes its settings if needed, calls Run, and only then looks at the results. Tests of
// screen rows run with streaming off and read Console->Shown, while tests of the byte sequence
// read Console->Output. The row helpers build expected rows in the trimmed form that Row returns,
// so a change to the report's layout has to be made in them too.
const std::string kBanner = "TOLVAREK - Caller Information for Wendmore Boards";
// Index 0 is the opening bracket, 1 to 11 are the cells and 12 is the closing bracket, so a cell's
// number is also its index in the string.
const std::string kBar = "[" + std::string(11, '\xfe') + "]";

std::string Lines(int count, std::string_view line) {
  std::string log;
  for (int i = 0; i < count; ++i) log.append(line).append("\r\n");
  return log;
}

std::string Row(const FakeBoard& board, int row) {
  return TrimmedRowText(board.Console->Shown, row);
}

// Row 3 as the bar leaves it: "Working: " and the bar with `blocks` cells filled, the final
// block on the eleventh cell always.
std::string BarRow(int blocks) {
  // `blocks` must stay within 0 to 11, since 12 would overwrite the closing bracket. The last cell
  // is filled regardless, so 10 and 11 give the same row.
  std::string bar = kBar;
  for (int cell = 1; cell <= blocks; ++cell) bar[static_cast<std::size_t>(cell)] = '\xdb';
  bar[11] = '\xdb';
  return "Working: " + bar;
}

// The count brings its own leading space for the sign: "Callers" is padded to 28 characters, so "
// 3" puts the space in column 29 and the digit in column 30. A label longer than 28 would be cut.
std::string SummaryRow(std::string label, std::string count) {
  label.resize(28, ' ');
  return label + count;
}

// One log line can raise two counters: the three "Caller downloaded" lines give 3 callers and 3
// downloads. The last line's date follows 4 + 44 characters and becomes the start of the reported
// period.
TEST(ReportRun, TheWholeConsoleAfterANormalRun) {
  FakeBoard board(Lines(3, "Caller downloaded") + "MSG written\r\n>>> " + std::string(44, '.') +
                  "12-24-91\r\n");
  ASSERT_EQ(board.Run(/*streamConsole=*/false), 0);
  const std::vector<std::string> expected = {
      kBanner,
      "",
      BarRow(0),
      "",
      "Local Information",
      "",
      SummaryRow("Callers", " 3"),
      SummaryRow("Uploads", " 0"),
      SummaryRow("Downloads", " 3"),
      SummaryRow("Comments", " 0"),
      SummaryRow("Pages", " 0"),
      SummaryRow("Bulletins Read", " 0"),
      SummaryRow("Messages Written", " 1"),
      SummaryRow("Messages Deleted", " 0"),
      SummaryRow("Doors Used", " 0"),
      SummaryRow("Sysop Logged On", " 0"),
      "",
      "Saving - C:\\BULL\\INFO.CLR -  << Done >>",
      "Saving - C:\\BULL\\INFO.BBS -  << Done >>",
      "Moving CALLERS.LOG into CALLBACK.LOG File - << Done >>",
      "",
      "",
      "",
      "",
      "",
  };
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(Row(board, row), expected[static_cast<std::size_t>(row - 1)]) << "row " << row;
  EXPECT_EQ(board.Console->Shown.CursorRow, 21);
  EXPECT_EQ(board.Console->Shown.CursorColumn, 1);
  // Every counter's sign position is column 29, its digits from column 30.
  EXPECT_EQ(RowText(board.Console->Shown, 7).substr(28, 3), " 3 ");
  EXPECT_FALSE(board.Disk.Exists(FakeBoard::kLog));
  EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-08-1992\"\r\n");
  EXPECT_NE(board.File(FakeBoard::kPlainBulletin).find("From 12-24-91 to 03-08-1992"),
            std::string::npos);
}

TEST(ReportRun, TheProgressBarForLogsOfEverySize) {
  struct Case {
    int lines;
    int blocks;  // filled cells before the final block
  };
  const Case cases[] = {{0, 0},   {5, 0},   {9, 0},    {15, 11}, {19, 11},
                        {25, 11}, {99, 11}, {100, 10}, {109, 10}};
  for (const Case& c : cases) {
    FakeBoard board(Lines(c.lines, "x"));
    ASSERT_EQ(board.Run(false), 0) << c.lines;
    if (c.lines == 0) {
      EXPECT_EQ(Row(board, 1), "");
      // An empty log draws neither heading nor bar, yet the final block still lands in column 21:
      // 9 characters of "Working: " plus index 11 of the bar, counted from 1.
      EXPECT_EQ(Row(board, 3), std::string(20, ' ') + "\xdb");
    } else {
      EXPECT_EQ(Row(board, 1), kBanner) << c.lines;
      EXPECT_EQ(Row(board, 3), BarRow(c.blocks)) << c.lines;
    }
  }
}

TEST(ReportRun, CountsPastSixteenBitsKeepTheirColumns) {
  // 32767 is the largest signed 16-bit value and 40000 lies beyond it; the 72767 lines together
  // also pass the unsigned limit of 65535.
  FakeBoard board(Lines(32767, "CHAT") + Lines(40000, "Caller"));
  ASSERT_EQ(board.Run(false), 0);
  EXPECT_EQ(Row(board, 7), SummaryRow("Callers", " 40000"));
  EXPECT_EQ(Row(board, 11), SummaryRow("Pages", " 32767"));
  EXPECT_EQ(Row(board, 8), SummaryRow("Uploads", " 0"));
  EXPECT_NE(board.File(FakeBoard::kPlainBulletin).find("Number of Calls:          40000 \r\n"),
            std::string::npos);
}

TEST(ReportRun, SettingsInTheirForms) {
  struct Case {
    std::string what, settings;
    std::string boardLine;  // line 7 of the plain bulletin
    bool archived;
  };
  // Commas and line ends both separate the five values, quotes protect a comma inside the name,
  // and text after the fifth value is ignored. Of the fifth values here only 2, also written &H2,
  // leaves the log in place; 0, -1, 3 and a word archive it.
  const Case cases[] = {
      {"five lines", "Harbour\r\n01\r\nc:\\bull\\info\r\nc:\\work\r\n0\r\n",
       "Caller Information for Harbour Node 01", true},
      {"one line", "Harbour,01,c:\\bull\\info,c:\\work,0\r\n",
       "Caller Information for Harbour Node 01", true},
      {"quoted name with a comma", "  \"Harbour, Lights\" , 7,c:\\bull\\info,c:\\work,2\r\nmore",
       "Caller Information for Harbour, Lights Node 7", false},
      {"a word as fifth value", "Harbour,01,c:\\bull\\info,c:\\work,never\r\n",
       "Caller Information for Harbour Node 01", true},
      {"LogHandling -1", "b,1,c:\\bull\\info,c:\\work,-1", "Caller Information for b Node 1", true},
      {"LogHandling 3", "b,1,c:\\bull\\info,c:\\work,3", "Caller Information for b Node 1", true},
      {"LogHandling &H2", "b,1,c:\\bull\\info,c:\\work,&H2", "Caller Information for b Node 1",
       false},
  };
  for (const Case& c : cases) {
    FakeBoard board("Caller\r\n");
    board.Disk.AddFile(FakeBoard::kSettings, c.settings);
    ASSERT_EQ(board.Run(), 0) << c.what;
    // The line end is part of the search, so that "Node 1" cannot match a longer node such as
    // "Node 10".
    EXPECT_NE(board.File(FakeBoard::kPlainBulletin).find(c.boardLine + "\r\n"), std::string::npos)
        << c.what;
    EXPECT_EQ(board.Disk.Exists(FakeBoard::kLog), !c.archived) << c.what;
    EXPECT_EQ(board.Disk.Exists(FakeBoard::kArchive), c.archived) << c.what;
  }
}

TEST(ReportRun, LeavingTheLogInPlaceReportsFromTheStoredDate) {
  // The log carries 12-24-91, but with the log left in place the period must start at the stored
  // 03-01-1992. The date file still moves on to the day of the run.
  const std::string log = "Caller\r\n>>> " + std::string(44, '.') + "12-24-91\r\n";
  FakeBoard board(log, /*logHandling=*/2);
  ASSERT_EQ(board.Run(false), 0);
  EXPECT_EQ(board.File(FakeBoard::kLog), log);
  EXPECT_FALSE(board.Disk.Exists(FakeBoard::kArchive));
  EXPECT_NE(board.File(FakeBoard::kPlainBulletin).find("From 03-01-1992 to 03-08-1992"),
            std::string::npos);
  EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-08-1992\"\r\n");
  EXPECT_EQ(Row(board, 20), "");
  // With no log to move, the "Moving" line is absent, so the cursor stops one row higher than
  // after a normal run.
  EXPECT_EQ(board.Console->Shown.CursorRow, 20);
}

TEST(ReportRun, TheConsoleAsAByteStream) {
  FakeBoard board("Caller\r\nUploaded\r\n");
  ASSERT_EQ(board.Run(/*streamConsole=*/true), 0);
  // This heading appears twice in the stream, before the empty bar and before the final block,
  // whereas the finished screen shows it once. The stream also keeps the space after each count,
  // which the trimmed rows drop.
  const std::string perLine = kBanner + "\r\n\r\nWorking: \r\n";
  const std::string expected =
      kBanner + "\r\n\r\nOptimizing C:\\WORK\\CALLERS.LOG\r\n\r\nPlease wait ...\r\n" + perLine +
      kBar + "\r\n" + perLine + "\xdb\r\n\r\nLocal Information\r\n\r\n" + "Callers" +
      std::string(21, ' ') + " 1 \r\n" + "Uploads" + std::string(21, ' ') + " 1 \r\n" +
      "Downloads" + std::string(19, ' ') + " 0 \r\n" + "Comments" + std::string(20, ' ') +
      " 0 \r\n" + "Pages" + std::string(23, ' ') + " 0 \r\n" + "Bulletins Read" +
      std::string(14, ' ') + " 0 \r\n" + "Messages Written" + std::string(12, ' ') + " 0 \r\n" +
      "Messages Deleted" + std::string(12, ' ') + " 0 \r\n" + "Doors Used" + std::string(18, ' ') +
      " 0 \r\n" + "Sysop Logged On" + std::string(13, ' ') + " 0 \r\n" +
      "\r\nSaving - C:\\BULL\\INFO.CLR -  << Done >>\r\n" +
      "Saving - C:\\BULL\\INFO.BBS -  << Done >>\r\n" +
      "Moving CALLERS.LOG into CALLBACK.LOG File -\r\n << Done >>\r\n";
  EXPECT_EQ(board.Console->Output, expected);
}

TEST(ReportRun, NamesAreUpperCasedAndJoinedAsTheyStand) {
  FakeBoard board("Caller\r\n");
  // The work folder already ends in a backslash and still gets another before the file name,
  // giving C:\WORK\\CALLERS.LOG. The archive must nevertheless be found under its usual name.
  board.Disk.AddFile(FakeBoard::kSettings, "b,1,c:\\bull\\info,c:\\work\\,0");
  ASSERT_EQ(board.Run(), 0);
  EXPECT_NE(board.Console->Output.find("Optimizing C:\\WORK\\\\CALLERS.LOG\r\n"),
            std::string::npos);
  EXPECT_EQ(board.File(FakeBoard::kArchive), "Caller\r\n");
}

}  // namespace
}  // namespace tolvarek
