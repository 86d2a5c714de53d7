// The real program sets up a board at a real terminal (tmux, from an interactive shell): the
// sysop types each value in UTF-8, keeps one with Enter, and is asked again for one refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/scratch_board.h"
#include "support/tmux.h"

namespace tolvarek {
namespace {

bool Shows(const std::string& pane, const std::string& text) {
  return pane.find(text) != std::string::npos;
}

// The shell has told the program's exit status, on a row of its own, and prompts again.
bool Ended(const std::string& pane) {
  return pane.find("\nstatus ") != std::string::npos && pane.find("\n$") != std::string::npos;
}

// The pane's last row that holds anything, which is where the cursor waits for an answer.
std::string LastRow(const std::string& pane) {
  std::string rows = pane;
  while (!rows.empty() && rows.back() == '\n') rows.pop_back();
  return rows.substr(rows.rfind('\n') + 1);
}

class SetupAtATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal tests";
    std::filesystem::remove_all(board_.Path() / "bulletin");
    tmux_.StartShell(board_.Path(), 120, 40);
    tmux_.TypeLine(ShellLine(ProgramCommand({}, {"--setup"})) + "; echo \"status $?\"");
  }

  // The pane's rows, a row that runs on over the window's edge (a long host path) joined to the
  // row it runs on to, without trailing spaces.
  std::string JoinedPane() {
    const std::string pane = tmux_.Command({"capture-pane", "-p", "-J"}).Output;
    std::string joined;
    for (const char c : pane) {
      if (c == '\n') {
        while (joined.ends_with(' ')) joined.pop_back();
      }
      joined.push_back(c);
    }
    return joined;
  }

  // Waits for a question, then answers it; false when the question never comes.
  bool Answer(std::string question, const std::string& answer) {
    while (question.ends_with(' ')) question.pop_back();
    const bool asked =
        tmux_.AwaitPane([&](const std::string&) { return LastRow(JoinedPane()) == question; });
    if (!asked) return false;
    if (!answer.empty()) tmux_.Keys({answer}, true);
    tmux_.Keys({"Enter"});
    return true;
  }

  ScratchBoard board_;
  Tmux tmux_;
};

TEST_F(SetupAtATerminal, AsksForEachValueAndAgainForOneRefused) {
  const std::string bulletinBase =
      "BulletinBase, the folder and base name of the bulletins [c:\\bulletin\\callinfo]: ";
  ASSERT_TRUE(Answer("BoardName, the board's name in the bulletins [Harbour Lights, Portsmouth]: ",
                     "Caf\u00e9 \u00dcber \u20ac"));
  ASSERT_TRUE(tmux_.AwaitPane([](const std::string& pane) {
    return Shows(pane, "Refused: BoardName Caf\u00e9 \u00dcber \u20ac holds \u20ac (U+20AC)");
  })) << tmux_.Pane();
  ASSERT_TRUE(Answer("BoardName, the board's name in the bulletins [Harbour Lights, Portsmouth]: ",
                     "Caf\u00e9 \u00dcber, the Board"));
  ASSERT_TRUE(Answer("NodeNumber, shown after it [01]: ", ""));
  ASSERT_TRUE(Answer(bulletinBase, "c:\\bulletins\\callinfo"));
  ASSERT_TRUE(tmux_.AwaitPane([](const std::string& pane) {
    return Shows(pane, "Refused: BulletinBase c:\\bulletins\\callinfo: its part bulletins is");
  })) << tmux_.Pane();
  ASSERT_TRUE(Answer(bulletinBase, ""));
  ASSERT_TRUE(Answer("  C:\\BULLETIN is not there: make the folder " +
                         (board_.Path() / "BULLETIN").string() + "? [Y/n] ",
                     "y"));
  ASSERT_TRUE(Answer("WorkDir, the folder that holds CALLERS.LOG [c:\\work]: ", ""));
  ASSERT_TRUE(
      Answer("LogHandling, 0 to move CALLERS.LOG into CALLBACK.LOG after each run, 2 to "
             "leave it [0]: ",
             "2"));
  ASSERT_TRUE(tmux_.AwaitPane(Ended)) << tmux_.Pane();
  EXPECT_TRUE(Shows(tmux_.Pane(), "\nstatus 0\n")) << tmux_.Pane();
  EXPECT_EQ(board_.Read("tolvarek.def"),
            "\"Caf\x82 \x9a"
            "ber, the Board\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n2\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(board_.Path() / "BULLETIN"));
  EXPECT_EQ(board_.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

// Ctrl-D ends the input: nothing is written, and the shell has its terminal back.
TEST_F(SetupAtATerminal, TheEndOfTheInputChangesNothing) {
  ASSERT_TRUE(Answer("BoardName, the board's name in the bulletins [Harbour Lights, Portsmouth]: ",
                     "Another"));
  ASSERT_TRUE(tmux_.AwaitPane(
      [](const std::string& pane) { return LastRow(pane) == "NodeNumber, shown after it [01]:"; }));
  tmux_.Keys({"C-d"});
  ASSERT_TRUE(tmux_.AwaitPane(Ended)) << tmux_.Pane();
  EXPECT_TRUE(
      Shows(tmux_.Pane(), "tolvarek: setup ended with the input; nothing was changed\nstatus 2\n$"))
      << tmux_.Pane();
  EXPECT_EQ(board_.Read("tolvarek.def"), SampleBoardFile("tolvarek.def"));
  EXPECT_FALSE(board_.Exists("BULLETIN"));
}

}  // namespace
}  // namespace tolvarek
