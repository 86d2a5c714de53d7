/*
 * Checks PosixTerminalModes by reading a pseudo-terminal's modes back after each step. The fixture
 * records the modes before any test changes them, and the tests compare against that record once
 * the modes are given back, be it by the destructor, GiveBack, End or the terminate handler. The
 * last test needs a child process, because its program ends by a signal.
 */
#include "platform/posix/terminal_modes.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/forked_child.h"
#include "support/pseudo_terminal.h"

namespace tolvarek {
namespace {

bool SameModes(const termios& a, const termios& b) {
  // Compares control characters and speeds too, which the two helpers below don't look at.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Echoes(const termios& modes) {
  return (modes.c_lflag & ECHO) != 0;
}
bool Raw(const termios& modes) {
  return (modes.c_lflag & ICANON) == 0 && (modes.c_iflag & ICRNL) == 0;
}

class TerminalModes : public testing::Test {
 protected:
  PseudoTerminal terminal_{25, 80};
  // Declared after terminal_, since members are initialized in that order and this one reads the
  // terminal.
  const termios found_ = terminal_.Modes();
};

// Keys typed during the run show nowhere, and after it they wait, whole, for the shell.
TEST_F(TerminalModes, RunHasNoEchoAndKeepsTheKeysTyped) {
  TerminalRecorder shown(terminal_);
  {
    PosixTerminalModes modes(terminal_.TerminalSide());
    modes.BeginRun();
    EXPECT_FALSE(Echoes(terminal_.Modes()));
    EXPECT_FALSE(Raw(terminal_.Modes()));
    terminal_.Type("dir\r");
    // The terminal takes typed keys in its own time: the line is there once it can be read.
    pollfd line{terminal_.TerminalSide(), POLLIN, 0};
    // Line editing is still on during the run, so the terminal becomes readable only when the
    // whole line is in.
    ASSERT_EQ(::poll(&line, 1, 10000), 1);
  }
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
  EXPECT_EQ(shown.TakeOutput(), "");
  char typed[16] = {};
  // Four bytes: the run leaves ICRNL as found, so the typed CR is read as a newline.
  EXPECT_EQ(::read(terminal_.TerminalSide(), typed, sizeof typed), 4);
  EXPECT_STREQ(typed, "dir\n");
}

TEST_F(TerminalModes, KeyWaitIsRawAndAStopGivesTheFoundModes) {
  PosixTerminalModes modes(terminal_.TerminalSide());
  modes.BeginRun();
  {
    const PosixTerminalModes::KeyWait waiting(modes);
    EXPECT_TRUE(Raw(terminal_.Modes()));
    EXPECT_FALSE(Echoes(terminal_.Modes()));
    modes.GiveBack();
    EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
    // GiveBack leaves the wanted modes alone, so TakeBack returns to the key wait still in
    // progress.
    modes.TakeBack();
    EXPECT_TRUE(Raw(terminal_.Modes()));
  }
  EXPECT_FALSE(Raw(terminal_.Modes()));
  EXPECT_FALSE(Echoes(terminal_.Modes()));

  // The shell's own modes while the program was stopped are replaced on its return.
  modes.GiveBack();
  termios shells = found_;
  shells.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  ASSERT_EQ(::tcsetattr(terminal_.TerminalSide(), TCSANOW, &shells), 0);
  modes.TakeBack();
  EXPECT_FALSE(Raw(terminal_.Modes()));
  EXPECT_FALSE(Echoes(terminal_.Modes()));

  modes.End();
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
  modes.TakeBack();
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_)) << "the run is over";
}

TEST_F(TerminalModes, ExceptionNoOneCatchesGivesTheFoundModesBack) {
  ForkedChild child([&] {
    PosixTerminalModes modes(terminal_.TerminalSide());
    modes.BeginRun();
    // The exception leaves a thread's function, so std::terminate runs while modes is still alive:
    // its destructor never gets to restore the terminal, and only the terminate handler can.
    std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
    return 0;
  });
  ASSERT_TRUE(child.Started());
  const int status = child.AwaitStopOrEnd();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_TRUE(SameModes(terminal_.Modes(), found_));
}

}  // namespace
}  // namespace tolvarek
