/*
 * Runs PosixKeyboard against a pipe and against a pseudo-terminal. The terminal tests type from a
 * second thread once raw mode is on, and some compare the terminal's modes before and after a wait
 * to see that they are given back.
 */
#include "platform/posix/posix_keyboard.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "support/pseudo_terminal.h"

namespace tolvarek {
namespace {

bool SameModes(const termios& a, const termios& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PosixKeyboard, RedirectedInputGivesItsBytesUntilItEnds) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Redirected bytes are not decoded: AwaitAnyKey takes the ESC alone, which leaves "[Cq" to be
  // read.
  const std::string input = "c\x1b[Cq";
  ASSERT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(ends[1]);
  PosixKeyboard keyboard(ends[0]);
  EXPECT_TRUE(keyboard.IsRedirected());
  EXPECT_EQ(keyboard.ReadKey(), 'c');
  keyboard.DiscardTypeAhead();
  keyboard.AwaitAnyKey();
  for (char expected : std::string("[Cq")) EXPECT_EQ(keyboard.ReadKey(), expected);
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  // At the end of input this must return, not wait.
  keyboard.AwaitAnyKey();
  ::close(ends[0]);
}

class TerminalKeyWait : public testing::Test {
 protected:
  // Types the keys once the keyboard waits for one in raw mode, and returns what it read.
  std::optional<char> ReadKeyTyped(std::string keys) {
    std::optional<char> key;
    TypeDuringTheWait(keys, [&] { key = keyboard_.ReadKey(); });
    return key;
  }

  template <typename Wait>
  void TypeDuringTheWait(const std::string& keys, Wait wait) {
    std::atomic<bool> keyRead{false};
    std::thread typist([&] {
      if (terminal_.AwaitRawMode(keyRead)) terminal_.Type(keys);
    });
    wait();
    // Set before the join, since a key typed ahead can end the wait before the typist sees raw
    // mode.
    keyRead = true;
    typist.join();
  }

  // Declaration order matters: the modes use the terminal's descriptor, and the keyboard points to
  // the modes.
  PseudoTerminal terminal_{25, 80};
  PosixTerminalModes modes_{terminal_.TerminalSide()};
  PosixKeyboard keyboard_{modes_};
};

TEST_F(TerminalKeyWait, SkipsKeysThatGiveNoCharacter) {
  EXPECT_FALSE(keyboard_.IsRedirected());
  const termios before = terminal_.Modes();
  struct Case {
    const char* typed;
    char key;
  };
  // The two UTF-8 bytes of ä give one key, 0x84, its code page 437 value. A lone ESC counts as a
  // key once kSequenceGap passes with no further byte. "\033c" is octal because "\x1bc" would read
  // the c as a hex digit.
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

// "Hit any key": a cursor or function key ends the wait, and goes whole, not as the letters of
// its sequence.
TEST_F(TerminalKeyWait, AnyKeyIncludesKeysWithoutACharacter) {
  const termios before = terminal_.Modes();
  for (const char* key : {"\x1b[C", "\x1bOP", "\x1b[15~", "x"}) {
    TypeDuringTheWait(std::string(key) + "q", [&] { keyboard_.AwaitAnyKey(); });
    EXPECT_TRUE(SameModes(terminal_.Modes(), before)) << "modes not restored";
    // The q was left unread in the terminal, so nothing more is typed.
    EXPECT_EQ(ReadKeyTyped(""), 'q') << testing::PrintToString(std::string(key));
  }
}

TEST_F(TerminalKeyWait, TakesAKeyTypedAheadAtOnce) {
  terminal_.Type("\x1b[Dq");
  // An x here would mean that entering raw mode lost the waiting input.
  EXPECT_EQ(ReadKeyTyped("x"), 'q');
}

TEST_F(TerminalKeyWait, DiscardsKeysTypedAhead) {
  terminal_.Type("x");
  keyboard_.DiscardTypeAhead();
  EXPECT_EQ(ReadKeyTyped("c"), 'c');
}

}  // namespace
}  // namespace tolvarek
