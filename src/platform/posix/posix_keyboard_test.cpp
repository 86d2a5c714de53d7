#include "platform/posix/posix_keyboard.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "support/pseudo_terminal.h"

namespace tolvarek {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// How a child process ended; one that does not end within a while is killed.
int ExitStatus(pid_t child) {
  int status = 0;
  for (int waited = 0; waited < 10000; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return status;
}

TEST(PosixKeyboard, RedirectedInputGivesItsBytesUntilItEnds) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string input = "c\x1b[Cq";
  ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(ends[1]);
  PosixKeyboard keyboard(ends[0]);
  EXPECT_TRUE(keyboard.IsRedirected());
  EXPECT_EQ(keyboard.ReadKey(), 'c');
  keyboard.DiscardTypeAhead();
  for (char expected : std::string("\x1b[Cq")) EXPECT_EQ(keyboard.ReadKey(), expected);
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  ::close(ends[0]);
}

class TerminalKeyWait : public testing::Test {
 protected:
  // Types the keys once the keyboard waits for one in raw mode, and returns what it read.
  std::optional<char> ReadKeyTyped(std::string keys) {
    std::atomic<bool> keyRead{false};
    std::thread typist([&] {
      if (terminal_.AwaitRawMode(keyRead)) terminal_.Type(keys);
    });
    const std::optional<char> key = keyboard_.ReadKey();
    keyRead = true;
    typist.join();
    return key;
  }

  PseudoTerminal terminal_{25, 80};
  PosixKeyboard keyboard_{terminal_.TerminalSide()};
};

TEST_F(TerminalKeyWait, SkipsKeysThatGiveNoCharacter) {
  EXPECT_FALSE(keyboard_.IsRedirected());
  const termios before = terminal_.Modes();
  struct Case {
    const char* typed;
    char key;
  };
  const Case cases[] = {
      {"\x1b[Cc", 'c'}, {"\x1bOP\x1bOQ\x1b[15~\x1b[HQ", 'Q'},
      {"\033cx", 'x'},  {"\xc3\xa4", '\x84'},
      {"\r", '\r'},     {"7", '7'},
      {"\x1b", '\x1b'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadKeyTyped(c.typed), c.key) << testing::PrintToString(std::string(c.typed));
    EXPECT_TRUE(SameModes(terminal_.Modes(), before)) << "modes not restored";
  }
}

TEST_F(TerminalKeyWait, TakesAKeyTypedAheadAtOnce) {
  terminal_.Type("\x1b[Dq");
  EXPECT_EQ(ReadKeyTyped("x"), 'q');
}

TEST_F(TerminalKeyWait, DiscardsKeysTypedAhead) {
  terminal_.Type("x");
  keyboard_.DiscardTypeAhead();
  EXPECT_EQ(ReadKeyTyped("c"), 'c');
}

TEST_F(TerminalKeyWait, SignalDuringTheWaitRestoresTheTerminal) {
  const termios before = terminal_.Modes();
  const std::atomic<bool> never{false};
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As started from an interactive shell, whatever the test runner ignores.
      std::signal(signalNumber, SIG_DFL);
      keyboard_.ReadKey();
      ::_exit(0);
    }
    const bool waiting = terminal_.AwaitRawMode(never);
    ::kill(child, signalNumber);
    const int status = ExitStatus(child);
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(WIFSIGNALED(status)) << signalNumber;
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_TRUE(SameModes(terminal_.Modes(), before)) << signalNumber;
  }
}

TEST_F(TerminalKeyWait, SignalIgnoredAtStartStaysIgnored) {
  const std::atomic<bool> never{false};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGHUP, SIG_IGN);
    ::_exit(keyboard_.ReadKey() == 'c' ? 0 : 1);
  }
  const bool waiting = terminal_.AwaitRawMode(never);
  ::kill(child, SIGHUP);
  terminal_.Type("c");
  const int status = ExitStatus(child);
  ASSERT_TRUE(waiting);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tolvarek
