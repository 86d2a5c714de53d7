// The real program on a copy of the sample board: redirected, and in an 80x25 terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

const std::string kBanner = "TOLVAREK - Caller Information for Wendmore Boards";
const std::string kToday = "2026-12-22 12:00:00";
constexpr int kSampleLines = 456;

// The sample board's counts, as `grep -c` finds them in its upper-cased log.
struct SummaryLine {
  std::string label;
  int count;
};
const std::vector<SummaryLine> kSummary = {
    {"Callers", 59},          {"Uploads", 21},          {"Downloads", 46},
    {"Comments", 17},         {"Pages", 13},            {"Bulletins Read", 48},
    {"Messages Written", 51}, {"Messages Deleted", 29}, {"Doors Used", 20},
    {"Sysop Logged On", 3},
};

std::string SummaryText(const SummaryLine& line) {
  std::string text = line.label;
  text.resize(28, ' ');
  return text + " " + std::to_string(line.count) + " ";
}

// What the console stream holds after a run of the sample board, line by line.
std::vector<std::string> ExpectedConsole() {
  std::vector<std::string> lines = {kBanner, "", "Optimizing C:\\WORK\\CALLERS.LOG", "",
                                    "Please wait ..."};
  const int progressStep = kSampleLines / 10;
  for (int line = 1; line <= kSampleLines; ++line) {
    lines.insert(lines.end(), {kBanner, "", "Working: "});
    if (line == 1) lines.push_back("[" + std::string(11, '\xfe') + "]");
    if (line % progressStep == 0 && line / progressStep <= 11) lines.push_back("\xdb");
  }
  lines.insert(lines.end(), {"\xdb", "", "Local Information", ""});
  for (const SummaryLine& line : kSummary) lines.push_back(SummaryText(line));
  lines.insert(lines.end(), {"", "Saving - C:\\BULLETIN\\CALLINFO.CLR -  << Done >>",
                             "Saving - C:\\BULLETIN\\CALLINFO.BBS -  << Done >>",
                             "Moving CALLERS.LOG into CALLBACK.LOG File -", " << Done >>"});
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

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
  EXPECT_EQ(plain.size(), 664u + variable);
  EXPECT_EQ(board.Read("bulletin/CALLINFO.CLR").size(), 935u + variable);
}

bool HaveFaketime() { return HaveProgram("faketime"); }

TEST(SampleBoard, RedirectedRun) {
  if (!HaveFaketime()) GTEST_SKIP() << "install faketime to fix the date of the run";
  ScratchBoard board;
  const ChildResult run = RunChild(ProgramCommand({"faketime", kToday}), board.Path(), "",
                                    kUnderToolEnvironment);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(run.Output, Joined(ExpectedConsole()));
  ExpectBoardAfterARun(board);
}

// tmux on a private server, so the test neither sees nor disturbs the user's sessions.
class Tmux {
 public:
  Tmux() : socket_("tolvarek-test-" + std::to_string(getpid())) {}
  ~Tmux() { Command({"kill-server"}); }
  ChildResult Command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunChild(arguments, "/");
  }

 private:
  std::string socket_;
};

TEST(SampleBoard, RunInAnEightyByTwentyFiveTerminal) {
  if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal test";
  if (!HaveFaketime()) GTEST_SKIP() << "install faketime to fix the date of the run";
  ScratchBoard board;
  Tmux tmux;
  const std::string command = kUnderToolEnvironment[0] + " " +
                              ShellLine(ProgramCommand({"faketime", kToday})) +
                              "; echo $? > status; sleep 60";
  ASSERT_EQ(tmux.Command({"new-session", "-d", "-x", "80", "-y", "25", "-c",
                          board.Path().string(), command})
                .Status,
            0);
  for (int wait = 0; wait < 200 && !board.Exists("status"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(board.Read("status"), "0\n");
  const ChildResult pane = tmux.Command({"capture-pane", "-p"});
  const ChildResult cursor = tmux.Command({"display-message", "-p", "#{cursor_y},#{cursor_x}"});

  std::vector<std::string> rows = {kBanner, "", "Working: [" + std::string(11, '\xdb') + "]", "",
                                   "Local Information", ""};
  for (const SummaryLine& line : kSummary) rows.push_back(SummaryText(line));
  rows.insert(rows.end(), {"", "Saving - C:\\BULLETIN\\CALLINFO.CLR -  << Done >>",
                           "Saving - C:\\BULLETIN\\CALLINFO.BBS -  << Done >>",
                           "Moving CALLERS.LOG into CALLBACK.LOG File - << Done >>"});
  std::string expected;
  for (std::string row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
    expected += Cp437ToUtf8(row) + "\n";
  }
  expected += std::string(5, '\n');
  EXPECT_EQ(pane.Output, expected);
  EXPECT_EQ(cursor.Output, "20,0\n");  // row 21, column 1
  ExpectBoardAfterARun(board);
}

}  // namespace
}  // namespace tolvarek
