// The real program in a real terminal (tmux, from an interactive shell with job control), while
// the sysop types, presses Ctrl-Z and resizes the window during a scan slowed to take seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/on_the_day.h"
#include "support/sample_console.h"
#include "support/scratch_board.h"
#include "support/tmux.h"

namespace tolvarek {
namespace {

const std::string kToday = "2026-12-22 12:00:00";
constexpr int kLogCopies = 400;

// A copy of the sample board whose caller log is the sample's four hundred times over, over a
// hundred blocks: with each read of the log slowed down the scan takes seconds (a minute, while
// it is held), and its bar moves on meanwhile.
class GrownBoard : public ScratchBoard {
 public:
  GrownBoard() {
    std::string log;
    for (int copy = 0; copy < kLogCopies; ++copy) log += SampleBoardFile("work/CALLERS.LOG");
    Write("work/CALLERS.LOG", log);
  }
};

// Slowed, the scan goes at a slow disk's pace until the test lets it go with ReleaseTheScan.
enum class Pace { Normal, Slowed };

// What the preloaded slow reads wait for at the end of the scan.
const std::string kScanHold = "scan.hold";

void ReleaseTheScan(const ScratchBoard& board) {
  std::filesystem::remove(board.Path() / kScanHold);
}

// The shell script typed as "sh run.sh": the terminal's modes before and after the run, and the
// run's exit status. One job, so that Ctrl-Z stops all of it. Only the calendar is faked, by the
// library the faketime wrapper preloads ($LIB is the loader's own folder name): a frozen steady
// clock would hold back every frame but the last, and a wrapper that is killed leaves a semaphore
// behind that a later one of the same process number stumbles over. The library, too, leaves its
// semaphore and shared memory behind when the process ends without the host's exit handlers, as
// the emulator's does: the script removes them after the run.
void WriteRunScript(const ScratchBoard& board, Pace pace, const std::string& afterwards = "") {
  const std::string program =
      kUnderToolEnvironment[0] + " FAKETIME='@" + kToday + "' FAKETIME_DONT_FAKE_MONOTONIC=1 " +
      "sh -c 'echo $$ > program.pid && exec \"$@\"' run " +
      PreloadingShellLine("/usr/$LIB/faketime/libfaketime.so.1",
                          pace == Pace::Slowed ? TOLVAREK_SLOW_LOG_READ : "");
  const std::string removeClock =
      "pid=$(cat program.pid)\nrm -f /dev/shm/faketime_shm_$pid /dev/shm/sem.faketime_sem_$pid\n";
  if (pace == Pace::Slowed) board.Write(kScanHold, "");
  board.Write("run.sh", "stty -a > stty-before\ntouch started\n" + program +
                            "\necho $? > status\n" + removeClock + "stty -a > stty-after\n" +
                            afterwards + "touch over\n");
}

// Waits until the board has the file: the scripts touch one when what they wrote is complete.
bool AwaitFile(Tmux& tmux, const ScratchBoard& board, const std::string& file) {
  return tmux.AwaitPane([&](const std::string&) { return board.Exists(file); });
}

// A command typed at the shell's prompt, and its end awaited.
bool RunAtThePrompt(Tmux& tmux, const ScratchBoard& board, const std::string& command) {
  tmux.TypeLine(command + "; touch done");
  return AwaitFile(tmux, board, "done");
}

std::vector<std::string> Rows(const std::string& pane) {
  std::vector<std::string> rows;
  std::istringstream lines(pane);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

bool Shows(const std::string& pane, const std::string& text) {
  return pane.find(text) != std::string::npos;
}

bool InTheScan(const std::string& pane) {
  const std::vector<std::string> rows = Rows(pane);
  return rows.size() >= 3 && rows[2].starts_with("Working: [") && !Shows(pane, "Local Information");
}

// The prompt after the run, on the row below the screen's last line.
bool RunOver(const std::string& pane) {
  const std::vector<std::string> rows = Rows(pane);
  return rows.size() >= 21 && rows[19].starts_with("Moving CALLERS.LOG") && rows[20] == "$";
}

class TerminalManners : public testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramTakesPreloads()) GTEST_SKIP() << kStaticProgramTakesNoPreloads;
    if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal tests";
    if (!HaveProgram("faketime")) GTEST_SKIP() << "install faketime to fix the date of the run";
  }

  // The screen of a run on the same board with nobody at the keyboard, at the normal pace.
  std::string UndisturbedPane() {
    GrownBoard board;
    WriteRunScript(board, Pace::Normal);
    Tmux tmux;
    tmux.StartShell(board.Path(), 80, 25);
    tmux.TypeLine("sh run.sh");
    EXPECT_TRUE(tmux.AwaitPane(RunOver));
    return tmux.Pane();
  }

  // The files the run left, as an undisturbed run leaves them.
  void ExpectSameFilesAsAnUndisturbedRun(const ScratchBoard& board) {
    GrownBoard undisturbed;
    const ChildResult run =
        RunChild(ProgramCommand(OnTheDay(kToday)), undisturbed.Path(), "", kUnderToolEnvironment);
    ASSERT_EQ(run.Status, 0) << run.Error;
    for (const char* file : {"work/CALLERS.LOG", "work/CALLBACK.LOG", "bulletin/CALLINFO.CLR",
                             "bulletin/CALLINFO.BBS", "tolvarek.dte"}) {
      EXPECT_EQ(board.Read(file), undisturbed.Read(file)) << file;
    }
  }
};

TEST_F(TerminalManners, KeysTypedDuringTheScanNeverShowAndWaitForTheShell) {
  const std::string undisturbed = UndisturbedPane();
  GrownBoard board;
  WriteRunScript(board, Pace::Slowed, "read -r typed && printf '%s' \"$typed\" > typed\n");
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25);
  tmux.TypeLine("sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane([](const std::string& pane) { return Shows(pane, "Please wait"); }))
      << tmux.Pane();
  tmux.Keys({"keys "}, true);
  ASSERT_TRUE(tmux.AwaitPane(InTheScan));
  tmux.Keys({"typed ahead"}, true);
  tmux.Keys({"Right", "F1", "Enter"});
  // Once the bar has moved on, the terminal has long taken the keys.
  const std::string typing = tmux.Pane();
  ASSERT_TRUE(InTheScan(typing)) << typing;
  ReleaseTheScan(board);
  ASSERT_TRUE(tmux.AwaitPane([&](const std::string& pane) { return pane != typing; }));
  const std::string later = tmux.Pane();
  EXPECT_FALSE(Shows(typing + later, "typed")) << later;

  ASSERT_TRUE(tmux.AwaitPane(RunOver));
  EXPECT_EQ(tmux.Pane(), undisturbed);
  EXPECT_EQ(board.Read("status"), "0\n");
  EXPECT_EQ(board.Read("stty-after"), board.Read("stty-before"));
  EXPECT_EQ(board.Read("typed"), "keys typed ahead\x1b[C\x1bOP");
}

TEST_F(TerminalManners, CtrlZDuringTheScanGivesTheShellASaneTerminalAndFgRedraws) {
  const std::string undisturbed = UndisturbedPane();
  GrownBoard board;
  WriteRunScript(board, Pace::Slowed);
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25, Tmux::Shell::Dash);
  tmux.TypeLine("sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane(InTheScan));
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.AwaitPane([](const std::string& pane) {
    return Shows(pane, "Stopped") && pane.find("\n$\n") != std::string::npos;
  }));
  ASSERT_TRUE(RunAtThePrompt(tmux, board, "stty -a > stty-stopped"));
  const std::string stopped = board.Read("stty-stopped");
  EXPECT_TRUE(Shows(stopped, " echo ") && Shows(stopped, " icanon ")) << stopped;
  EXPECT_FALSE(board.Exists("status"));

  tmux.TypeLine("fg");
  EXPECT_TRUE(tmux.AwaitPane([](const std::string& pane) {
    return InTheScan(pane) && !Shows(pane, "Stopped") && !Shows(pane, "fg");
  })) << tmux.Pane();
  ReleaseTheScan(board);
  ASSERT_TRUE(tmux.AwaitPane(RunOver));
  EXPECT_EQ(tmux.Pane(), undisturbed);
  EXPECT_EQ(board.Read("status"), "0\n");
  EXPECT_EQ(board.Read("stty-after"), board.Read("stty-before"));
  ExpectSameFilesAsAnUndisturbedRun(board);
}

TEST_F(TerminalManners, WindowResizedDuringTheScanIsDrawnAgainInFull) {
  const std::string undisturbed = UndisturbedPane();
  GrownBoard board;
  WriteRunScript(board, Pace::Slowed);
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25);
  tmux.TypeLine("sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane(InTheScan));
  tmux.ResizeWindow(60, 20);
  // The screen clipped to 60 columns and 20 rows, and nothing else.
  EXPECT_TRUE(tmux.AwaitPane([](const std::string& pane) {
    const std::vector<std::string> rows = Rows(pane);
    if (rows.size() != 20 || !InTheScan(pane) || rows[0] != kBanner) return false;
    for (std::size_t row = 3; row < rows.size(); ++row) {
      if (!rows[row].empty()) return false;
    }
    return rows[1].empty();
  })) << tmux.Pane();
  tmux.ResizeWindow(80, 25);
  ReleaseTheScan(board);
  ASSERT_TRUE(tmux.AwaitPane(RunOver));
  EXPECT_EQ(tmux.Pane(), undisturbed);
  EXPECT_EQ(board.Read("stty-after"), board.Read("stty-before"));
}

// Started with &, the run draws nothing while the shell has the terminal; brought to the
// foreground it takes the terminal as a run does from the start.
TEST_F(TerminalManners, RunInTheBackgroundWaitsForTheForeground) {
  const std::string undisturbed = UndisturbedPane();
  GrownBoard board;
  WriteRunScript(board, Pace::Slowed);
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25);
  tmux.TypeLine("sh run.sh &");
  ASSERT_TRUE(AwaitFile(tmux, board, "started"));
  EXPECT_FALSE(tmux.AwaitPane([](const std::string& pane) { return Shows(pane, kBanner); },
                              std::chrono::seconds(1)))
      << tmux.Pane();
  EXPECT_FALSE(board.Exists("status")) << "the run was over before it was looked at";

  tmux.TypeLine("fg");
  ASSERT_TRUE(tmux.AwaitPane(InTheScan)) << tmux.Pane();
  EXPECT_TRUE(Shows(tmux.ModesOfThePane(), " -echo "));
  ReleaseTheScan(board);
  ASSERT_TRUE(tmux.AwaitPane(RunOver));
  EXPECT_EQ(tmux.Pane(), undisturbed);
  EXPECT_EQ(board.Read("status"), "0\n");
}

TEST_F(TerminalManners, LargerWindowFullOfTextHoldsTheScreenAndNothingElse) {
  const std::string undisturbed = UndisturbedPane();
  GrownBoard board;
  WriteRunScript(board, Pace::Normal);
  Tmux tmux;
  tmux.StartShell(board.Path(), 120, 40);
  tmux.TypeLine("for row in $(seq 60); do printf '%0120d' $row; done; sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane(RunOver));
  EXPECT_EQ(tmux.Pane(), undisturbed + std::string(40 - 25, '\n'));
}

// The standard error report waits for any key. Ctrl-Z there and fg: the wait goes on, raw, and a
// cursor key ends it without leaving its letters on the screen.
TEST_F(TerminalManners, AnyKeyEndsTheLastWaitAlsoAfterCtrlZ) {
  ScratchBoard board;
  board.Write("tolvarek.def", "\"Harbour Lights\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n");
  WriteRunScript(board, Pace::Normal);
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25, Tmux::Shell::Dash);
  tmux.TypeLine("sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane(
      [](const std::string& pane) { return Shows(pane, "Hit any key to return to system"); }));
  // Keys typed before the wait begins are discarded, as they are meant to be.
  ASSERT_TRUE(tmux.AwaitRawMode());
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.AwaitPane([](const std::string& pane) { return Shows(pane, "Stopped"); }));
  ASSERT_TRUE(RunAtThePrompt(tmux, board, "stty -a > stty-stopped"));
  EXPECT_TRUE(Shows(board.Read("stty-stopped"), " icanon "));
  tmux.TypeLine("fg");
  ASSERT_TRUE(tmux.AwaitPane([](const std::string& pane) { return Shows(pane, "\nsh run.sh\n"); }));
  ASSERT_TRUE(tmux.AwaitRawMode());
  tmux.Keys({"Right"});
  ASSERT_TRUE(AwaitFile(tmux, board, "over")) << tmux.Pane();
  EXPECT_EQ(board.Read("status"), "62\n") << "the number of the error the report names";
  EXPECT_EQ(board.Read("stty-after"), board.Read("stty-before"));
  EXPECT_FALSE(Shows(tmux.Pane(), "[C")) << tmux.Pane();
}

std::size_t Occurrences(const std::string& pane, const std::string& text) {
  std::size_t count = 0;
  for (auto at = pane.find(text); at != std::string::npos; at = pane.find(text, at + 1)) ++count;
  return count;
}

// The lines of standard error tell why the run ended while "Hit any key" still waits: after
// text that flows at the cursor (settings that end too soon, before the first screen), and below
// the screen where the window has rows for them there. A window of 25 rows gets them after the
// key, as ever, lest its screen scroll. Either way they come once, and the prompt after them.
TEST_F(TerminalManners, WhyTheRunEndedShowsBeforeTheLastKeyWhereItFits) {
  struct Case {
    const char* what;
    int windowRows;
    std::string file;
    std::string contents;
    std::string why;
    bool beforeTheKey;
  };
  const std::string settingsThatEnd =
      "\"Harbour Lights\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n";
  const std::string longLine = "Caller #1\r\nCaller #2\r\n" + std::string(40000, '~') + "\r\n";
  const Case cases[] = {
      {"flowing text", 25, "tolvarek.def", settingsThatEnd, "/tolvarek.def: cannot read:", true},
      {"the screen in a taller window", 30, "work/CALLERS.LOG", longLine,
       "/work/CALLERS.LOG: cannot read: line 3,", true},
      {"the screen in 25 rows", 25, "work/CALLERS.LOG", longLine,
       "/work/CALLERS.LOG: cannot read: line 3,", false},
  };
  for (const Case& test : cases) {
    ScratchBoard board;
    // The line names the file from the root of the host, so it may wrap: the window's rows are
    // read with the wrapped lines joined.
    Case c = test;
    c.why = "tolvarek: " + board.Path().string() + c.why;
    board.Write(c.file, c.contents);
    WriteRunScript(board, Pace::Normal);
    Tmux tmux;
    tmux.StartShell(board.Path(), 80, c.windowRows);
    tmux.TypeLine("sh run.sh");
    ASSERT_TRUE(tmux.AwaitRawMode()) << c.what;
    const std::string waiting = tmux.JoinedPane();
    ASSERT_TRUE(Shows(waiting, "Hit any key to return to system")) << c.what << ":\n" << waiting;
    EXPECT_EQ(Shows(waiting, c.why), c.beforeTheKey) << c.what << ":\n" << waiting;
    if (c.windowRows > 25 && c.beforeTheKey) {
      EXPECT_TRUE(Rows(waiting).at(25).starts_with(c.why)) << c.what << ":\n" << waiting;
    }
    tmux.Keys({"x"});
    ASSERT_TRUE(AwaitFile(tmux, board, "over")) << tmux.Pane();
    EXPECT_NE(board.Read("status"), "0\n") << c.what;
    std::vector<std::string> rows = Rows(tmux.Pane());
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    const std::string pane = tmux.JoinedPane();
    EXPECT_EQ(Occurrences(pane, c.why), 1u) << c.what << ":\n" << pane;
    ASSERT_GE(rows.size(), 2u) << c.what;
    EXPECT_EQ(rows.back(), "$") << c.what << ":\n" << pane;
    EXPECT_FALSE(rows[rows.size() - 2].empty()) << c.what << ":\n" << pane;
  }
}

// After "Disk drive not ready" and C the messages pushed the screen's rows down while the
// cursor stayed where the retried step put it: the move's Done stands on row 20, as on DOS,
// and the prompt comes below the last row written rather than over the bulletin's line.
TEST_F(TerminalManners, PromptAfterARetryComesBelowTheLastRowWritten) {
  if (!HaveProgram("strace") || RunChild({"strace", "-o", "/dev/null", "true"}, "/").Status != 0) {
    GTEST_SKIP() << "install strace (and allow ptrace) to make a drive not ready";
  }
  ScratchBoard board;
  // The scratch file is not there when strace starts, so strace is given the path it will have.
  board.Write("run.sh", "env " + kUnderToolEnvironment[0] +
                            " strace -f -o /dev/null -e trace=openat -P " +
                            ShellLine({(board.Path() / "bulletin/CALLINFO.$$$").string()}) +
                            " -e inject=openat:error=ENOMEDIUM:when=1 " +
                            ShellLine(ProgramCommand()) + "\necho $? > status\ntouch over\n");
  Tmux tmux;
  tmux.StartShell(board.Path(), 80, 25);
  tmux.TypeLine("sh run.sh");
  ASSERT_TRUE(tmux.AwaitPane(
      [](const std::string& pane) { return Shows(pane, "Press C to continue, Q to quit:"); }));
  ASSERT_TRUE(tmux.AwaitRawMode());
  tmux.Keys({"c"});
  ASSERT_TRUE(AwaitFile(tmux, board, "over")) << tmux.Pane();
  EXPECT_EQ(board.Read("status"), "0\n");
  const std::vector<std::string> rows = Rows(tmux.Pane());
  ASSERT_GE(rows.size(), 23u) << tmux.Pane();
  EXPECT_EQ(rows[19].substr(43), " << Done >>") << tmux.Pane();
  EXPECT_TRUE(rows[20].starts_with("Saving - C:\\BULLETIN\\CALLINFO.BBS")) << tmux.Pane();
  EXPECT_TRUE(rows[21].starts_with("Moving CALLERS.LOG")) << tmux.Pane();
  EXPECT_EQ(rows[22], "$") << tmux.Pane();
}

}  // namespace
}  // namespace tolvarek
