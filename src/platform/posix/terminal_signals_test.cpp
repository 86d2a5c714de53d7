#include "platform/posix/terminal_signals.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_output.h"
#include "support/forked_child.h"
#include "support/pseudo_terminal.h"
#include "support/recording_sink.h"
#include "support/screen_text.h"

namespace tolvarek {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The display's way below the screen, its line feed as the terminal sends it on (CR LF).
constexpr std::string_view kBelowTheScreen = "\x1b[25;1H\r\r\n";

ScreenImage ProgressScreen() {
  ScreenImage screen = BlankScreen();
  PutRow(screen, 1, "TOLVAREK - Caller Information for Wendmore Boards");
  PutRow(screen, 3, "Working: [\xdb\xdb\xdb\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe]");
  screen.CursorRow = 4;
  return screen;
}

// The program on a pseudo-terminal as it sets itself up, waiting in "Press C to continue".
// It ends with 0 when the key was C.
int AwaitC(const PseudoTerminal& terminal) {
  PosixTerminalModes modes(terminal.TerminalSide());
  PosixOutput output(terminal.TerminalSide());
  TerminalDisplay display(output, &modes);
  PosixKeyboard keyboard(modes, &display);
  const PosixTerminalSignals signals(&modes, &display, terminal.TerminalSide());
  modes.BeginRun();
  display.ShowScreen(ProgressScreen());
  display.Flush();
  return keyboard.ReadKey() == 'c' ? 0 : 1;
}

// The test forks before it starts a thread of its own (a TerminalRecorder): a fork from a
// process with threads leaves the child only the thread that forked.
class TerminalSignals : public testing::Test {
 protected:
  PseudoTerminal terminal_{25, 80};
  const termios found_ = terminal_.Modes();
  const std::atomic<bool> never_{false};
};

TEST_F(TerminalSignals, EndingSignalGivesTheModesBackAndEndsTheProgram) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    ForkedChild child([&] {
      // As started from an interactive shell, whatever the test runner ignores.
      std::signal(signalNumber, SIG_DFL);
      return AwaitC(terminal_);
    });
    ASSERT_TRUE(child.Started());
    TerminalRecorder shown(terminal_);
    ASSERT_TRUE(terminal_.AwaitRawMode(never_));
    child.Signal(signalNumber);
    const int status = child.AwaitStopOrEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
    EXPECT_TRUE(SameModes(terminal_.Modes(), found_)) << signalNumber;
    // The shell's prompt comes below the screen.
    EXPECT_TRUE(shown.TakeOutput().ends_with(kBelowTheScreen)) << signalNumber;
  }
}

TEST_F(TerminalSignals, SignalIgnoredAtStartStaysIgnored) {
  ForkedChild child([&] {
    std::signal(SIGHUP, SIG_IGN);
    return AwaitC(terminal_);
  });
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(terminal_.AwaitRawMode(never_));
  child.Signal(SIGHUP);
  terminal_.Type("c");
  const int status = child.AwaitStopOrEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Ctrl-Z in a key wait: the shell gets the terminal as it was found, below the screen; after fg
// the wait goes on in raw mode, and the signal woke it to draw the whole screen again.
TEST_F(TerminalSignals, StopInAKeyWaitAndContinue) {
  ForkedChild child([&] {
    std::signal(SIGTSTP, SIG_DFL);
    return AwaitC(terminal_);
  });
  ASSERT_TRUE(child.Started());
  TerminalRecorder shown(terminal_);
  ASSERT_TRUE(terminal_.AwaitRawMode(never_));
  child.Signal(SIGTSTP);
  const int stopped = child.AwaitStopOrEnd();
  ASSERT_TRUE(WIFSTOPPED(stopped) && WSTOPSIG(stopped) == SIGTSTP) << stopped;
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
  EXPECT_TRUE(shown.TakeOutput().ends_with(kBelowTheScreen));

  child.Signal(SIGCONT);
  ASSERT_TRUE(terminal_.AwaitRawMode(never_));
  EXPECT_TRUE(shown.AwaitOutput("Working: "));
  terminal_.Type("c");
  const int status = child.AwaitStopOrEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
}

// The handler only asks; the program's next frame draws the screen at the window's new size.
TEST_F(TerminalSignals, ResizedWindowIsDrawnAgainAtItsNewSize) {
  RecordingSink window({25, 80});
  TerminalDisplay display(window);
  PosixTerminalModes modes(terminal_.TerminalSide());
  const PosixTerminalSignals signals(&modes, &display, terminal_.TerminalSide());
  display.ShowScreen(ProgressScreen());
  display.Flush();
  window.TakeOutput();
  window.Resize({20, 60});
  ::kill(::getpid(), SIGWINCH);
  EXPECT_EQ(window.TakeOutput(), "");
  display.Flush();
  const std::string redrawn = window.TakeOutput();
  EXPECT_TRUE(redrawn.starts_with("\x1b[0m\x1b[1;1H")) << redrawn;
  EXPECT_NE(redrawn.find("\x1b[20;1H"), std::string::npos);
  EXPECT_EQ(redrawn.find("\x1b[21;1H"), std::string::npos);
}

}  // namespace
}  // namespace tolvarek
