#include "platform/posix/terminal_signals.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_output.h"
#include "support/forked_child.h"
#include "support/pseudo_terminal.h"
#include "support/recording_sink.h"
#include "support/screen_text.h"
#include "support/thread_sanitizer.h"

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
  TerminalDisplay display(output);
  PosixKeyboard keyboard(modes);
  PosixTerminalSignals signals(modes, &display);
  modes.BeginRun();
  display.ShowScreen(ProgressScreen());
  display.Flush();
  return keyboard.ReadKey() == 'c' ? 0 : 1;
}

// The forked programs start threads of their own, so the test forks before it starts any (a
// TerminalRecorder): a fork from a process with threads leaves the child only the thread that
// forked.
class TerminalSignals : public testing::Test {
 protected:
  PseudoTerminal terminal_{25, 80};
  const termios found_ = terminal_.Modes();
  const std::atomic<bool> never_{false};
};

TEST_F(TerminalSignals, EndingSignalGivesTheModesBackAndEndsTheProgram) {
  if (!kSignalsKeepTheirDefaultActions) GTEST_SKIP() << kSignalsUnderThreadSanitizer;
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
// the wait goes on in raw mode, with the whole screen drawn again.
TEST_F(TerminalSignals, StopInAKeyWaitAndContinue) {
  if (!kSignalsKeepTheirDefaultActions) GTEST_SKIP() << kSignalsUnderThreadSanitizer;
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

TEST_F(TerminalSignals, ResizedWindowIsDrawnAgainAtItsNewSize) {
  RecordingSink window({25, 80});
  TerminalDisplay display(window);
  PosixTerminalModes modes(terminal_.TerminalSide());
  const PosixTerminalSignals signals(modes, &display);
  display.ShowScreen(ProgressScreen());
  display.Flush();
  window.TakeOutput();
  window.Resize({20, 60});
  ::kill(::getpid(), SIGWINCH);
  ASSERT_TRUE(window.AwaitOutput("\x1b[20;1H"));
  const std::string redrawn = window.TakeOutput();
  EXPECT_TRUE(redrawn.starts_with("\x1b[0m\x1b[1;1H")) << redrawn;
  EXPECT_EQ(redrawn.find("\x1b[21;1H"), std::string::npos);
}

// The answers come from their own thread while the program draws and waits for keys; under
// ThreadSanitizer this shows that they share nothing unguarded.
TEST_F(TerminalSignals, AnswersRunBesideTheDrawingAndTheKeyWaits) {
  RecordingSink window({25, 80});
  TerminalDisplay display(window);
  PosixTerminalModes modes(terminal_.TerminalSide());
  PosixKeyboard keyboard(modes);
  const PosixTerminalSignals signals(modes, &display);
  modes.BeginRun();
  constexpr int kSignals = 300;
  std::atomic<int> sent{0};
  std::thread signalling([&] {
    for (; sent < kSignals; ++sent) {
      ::kill(::getpid(), sent % 2 == 0 ? SIGWINCH : SIGCONT);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  ScreenImage screen = ProgressScreen();
  for (int line = 1; sent < kSignals; ++line) {
    PutRow(screen, 2, "Line " + std::to_string(line));
    display.ShowScreen(screen);
    if (line % 50 != 0) continue;
    std::thread typist([&] {
      if (terminal_.AwaitRawMode(never_)) terminal_.Type("c");
    });
    EXPECT_EQ(keyboard.ReadKey(), 'c');
    typist.join();
  }
  signalling.join();
  PutRow(screen, 2, "The last line");
  display.ShowScreen(screen);
  display.Flush();
  EXPECT_TRUE(window.AwaitOutput("The last line"));
  modes.End();
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
}

}  // namespace
}  // namespace tolvarek
