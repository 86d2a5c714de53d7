/*
 * Checks key decoding in two ways: a table of single calls, compared on outcome, bytes consumed
 * and, where one is expected, the character; and a loop that takes a whole stream apart by erasing
 * what each call consumed. Several beginnings, such as ESC alone or ESC '[', stand in the table
 * with moreMayFollow both true and false, since that flag alone decides between waiting and
 * settling for what is there.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvarek {
namespace {

struct KeyCase {
  const char* name;
  // Built from a literal, so it ends at the first NUL: a case with a zero byte would need an
  // explicit length.
  std::string bytes;
  bool moreMayFollow;
  KeyOutcome outcome;
  char character;
  std::size_t consumed;
};

// GoogleTest finds this operator when it prints a parameter, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

class DecodeKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(DecodeKeyTest, DecodesTheFirstKey) {
  const KeyCase& c = GetParam();
  const DecodedKey key = DecodeKey(c.bytes, c.moreMayFollow);
  EXPECT_EQ(key.Outcome, c.outcome);
  EXPECT_EQ(key.Consumed, c.consumed);
  // Without a character the field carries no meaning, and the table's 0 there is only a filler.
  if (c.outcome == KeyOutcome::Character) {
    EXPECT_EQ(key.Character, c.character);
  }
}

constexpr auto kNone = KeyOutcome::NoCharacter;
constexpr auto kChar = KeyOutcome::Character;
constexpr auto kMore = KeyOutcome::Incomplete;

// "\033c" and "\244c" are octal because a hex escape would take the c as one more digit.
// SequenceInterrupted stops at its second ESC, which is neither a parameter nor a final byte: 3
// bytes go, and ESC '[' 'C' stays for the next call.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeKeyTest,
    testing::Values(
        // Cursor and function keys, consumed whole so that none of their letters answers.
        KeyCase{"RightArrow", "\x1b[C", true, kNone, 0, 3},
        KeyCase{"RightArrowInApplicationMode", "\x1bOC", true, kNone, 0, 3},
        KeyCase{"F1", "\x1bOP", true, kNone, 0, 3}, KeyCase{"F2", "\x1bOQ", true, kNone, 0, 3},
        KeyCase{"F5", "\x1b[15~", true, kNone, 0, 5}, KeyCase{"Home", "\x1b[H", true, kNone, 0, 3},
        KeyCase{"ShiftF3", "\x1b[1;2R", true, kNone, 0, 6},
        KeyCase{"LinuxConsoleF3", "\x1b[[C", true, kNone, 0, 4},
        KeyCase{"ArrowThenKey", "\x1b[Cq", true, kNone, 0, 3},
        // Alt with a key.
        KeyCase{"AltC", "\033c", true, kNone, 0, 2},
        KeyCase{"AltRightArrow", "\x1b\x1b[C", true, kNone, 0, 4},
        KeyCase{"AltEsc", "\x1b\x1b", false, kNone, 0, 2},
        KeyCase{"AltUmlaut", "\x1b\xc3\xa4", true, kNone, 0, 3},
        // Keys that give characters.
        KeyCase{"LowerC", "c", true, kChar, 'c', 1}, KeyCase{"UpperQ", "Q", true, kChar, 'Q', 1},
        KeyCase{"Digit", "7", true, kChar, '7', 1}, KeyCase{"Enter", "\r", true, kChar, '\r', 1},
        KeyCase{"CtrlA", "\x01", true, kChar, '\x01', 1},
        KeyCase{"LoneEsc", "\x1b", false, kChar, '\x1b', 1},
        KeyCase{"TwoKeys", "cq", true, kChar, 'c', 1},
        KeyCase{"Umlaut", "\xc3\xa4", true, kChar, '\x84', 2},
        KeyCase{"NoCodePage437Byte", "\xe2\x82\xac", true, kNone, 0, 3},
        KeyCase{"StrayContinuationByte", "\244c", true, kNone, 0, 1},
        // Beginnings of keys: only the bytes to come tell.
        KeyCase{"NothingYet", "", true, kMore, 0, 0}, KeyCase{"Esc", "\x1b", true, kMore, 0, 0},
        KeyCase{"EscBracket", "\x1b[", true, kMore, 0, 0},
        KeyCase{"F5Unfinished", "\x1b[15", true, kMore, 0, 0},
        KeyCase{"EscO", "\x1bO", true, kMore, 0, 0},
        KeyCase{"LinuxConsoleUnfinished", "\x1b[[", true, kMore, 0, 0},
        KeyCase{"EscEsc", "\x1b\x1b", true, kMore, 0, 0},
        KeyCase{"UmlautUnfinished", "\xc3", true, kMore, 0, 0},
        // When nothing more comes, what is there is all the key there is.
        KeyCase{"EscBracketAlone", "\x1b[", false, kNone, 0, 2},
        KeyCase{"F5BrokenOff", "\x1b[15", false, kNone, 0, 4},
        KeyCase{"SequenceInterrupted", "\x1b[1\x1b[C", true, kNone, 0, 3},
        KeyCase{"UmlautBrokenOff", "\xc3", false, kNone, 0, 1}),
    [](const testing::TestParamInfo<KeyCase>& caseInfo) {
      // Becomes part of the test's name, so it must be unique in the table and hold only letters,
      // digits or underscores.
      return std::string(caseInfo.param.name);
    });

TEST(DecodeKey, ReadsAKeyStreamKeyByKey) {
  std::string bytes = "\x1b[C\x1bOP\033c\x1b[15~x\rQ";
  std::string characters;
  while (!bytes.empty()) {
    // With false, input that is not empty consumes at least one byte, so the loop ends; an
    // Incomplete would consume 0 and repeat forever. Here the steps are 3, 3, 2, 5, 1, 1 and 1
    // bytes.
    const DecodedKey key = DecodeKey(bytes, false);
    if (key.Outcome == KeyOutcome::Character) characters.push_back(key.Character);
    bytes.erase(0, key.Consumed);
  }
  EXPECT_EQ(characters, "x\rQ");
}

}  // namespace
}  // namespace tolvarek
