// The real program on a copy of the sample board: redirected, and in an 80x25 terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/on_the_day.h"
#include "support/sample_console.h"
#include "support/scratch_board.h"
#include "support/tmux.h"

namespace tolvarek {
namespace {

// Both tests take a fresh scratch board, run the program as if on the day below, and hand the
// board to one shared check of its files. They differ in where the screen goes: the first compares
// the captured stream and wants standard error empty, the second reads the rows and cursor back
// from a tmux pane. Both are skipped where the program takes no preloads or faketime is absent,
// since the expected files hold the date of the run.
const std::string kToday = "2026-12-22 12:00:00";

void ExpectBoardAfterARun(const ScratchBoard& board) {
  EXPECT_FALSE(board.Exists("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte"), "\"12-22-2026\"\r\n");
  const std::string plain = board.Read("bulletin/CALLINFO.BBS");
  EXPECT_NE(plain.find("\r\nFrom 12-18-26 to 12-22-2026\r\n"), std::string::npos);
  EXPECT_NE(plain.find("\r\nCaller Information for Harbour Lights, Portsmouth Node 01\r\n"),
            std::string::npos);
  EXPECT_NE(plain.find("\r\nNumber of Calls:          59 \r\n"), std::string::npos);
  // The fixed bytes, then the date, board name and node, then the digits of the nine counts.
  const std::size_t variable = 8 + 26 + 2 + 17;
  // The variable part is 53 bytes, so this file comes to 717 bytes and the CLR one to 988.
  EXPECT_EQ(plain.size(), 664u + variable);
  EXPECT_EQ(board.Read("bulletin/CALLINFO.CLR").size(), 935u + variable);
}

bool HaveFaketime() {
  return HaveProgram("faketime");
}

TEST(SampleBoard, RedirectedRun) {
  if (!ProgramTakesPreloads()) GTEST_SKIP() << kStaticProgramTakesNoPreloads;
  if (!HaveFaketime()) GTEST_SKIP() << "install faketime to fix the date of the run";
  ScratchBoard board;
  const ChildResult run =
      RunChild(ProgramCommand(OnTheDay(kToday)), board.Path(), "", kUnderToolEnvironment);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(run.Output, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary)));
  ExpectBoardAfterARun(board);
}

TEST(SampleBoard, RunInAnEightyByTwentyFiveTerminal) {
  if (!ProgramTakesPreloads()) GTEST_SKIP() << kStaticProgramTakesNoPreloads;
  if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal test";
  if (!HaveFaketime()) GTEST_SKIP() << "install faketime to fix the date of the run";
  ScratchBoard board;
  Tmux tmux;
  const std::string command =
      kUnderToolEnvironment[0] + " " + ShellLine(ProgramCommand(OnTheDay(kToday)));
  // The text compared is the command's exit status and a newline, so a failed run stops the test
  // before any pane is read.
  ASSERT_EQ(tmux.RunInWindow(board.Path(), 80, 25, command), "0\n");
  const ChildResult pane = tmux.Command({"capture-pane", "-p"});
  const ChildResult cursor = tmux.Command({"display-message", "-p", "#{cursor_y},#{cursor_x}"});

  std::vector<std::string> rows = SummaryScreenRows(kSampleSummary);
  rows.insert(rows.end(), {"Saving - C:\\BULLETIN\\CALLINFO.CLR -  << Done >>",
                           "Saving - C:\\BULLETIN\\CALLINFO.BBS -  << Done >>",
                           "Moving CALLERS.LOG into CALLBACK.LOG File - << Done >>"});
  // The cursor rests on row 21 of 25, so rows 21 to 25 are blank and the capture ends in five more
  // newlines.
  const std::string expected = PaneText(rows) + std::string(5, '\n');
  EXPECT_EQ(pane.Output, expected);
  EXPECT_EQ(cursor.Output, "20,0\n");  // row 21, column 1
  ExpectBoardAfterARun(board);
}

}  // namespace
}  // namespace tolvarek
