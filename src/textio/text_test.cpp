/*
 * Runs the text functions over fixed inputs at the edges where their answers change. Refused
 * arguments come back as a thrown ErrorCondition, so those cases go through one helper that runs a
 * lambda and compares the number in the error. The limit on joined texts is reached from both
 * sides, one byte apart.
 */
#include "textio/text.h"

#include <gtest/gtest.h>

#include "textio/error_number.h"

namespace tolvarek {
namespace {

void ExpectIllegalFunctionCall(auto operation) {
  try {
    operation();
    ADD_FAILURE() << "no error raised";
  } catch (const ErrorCondition& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::IllegalFunctionCall);
  }
}

TEST(UpperCase, ChangesOnlyAToZ) {
  // The backquote and { stand right before a and right after z, so a range one too wide shows
  // here.
  const std::string mixed = "caller Zz09\x01{}`@\x81\x84\xa4~";
  EXPECT_EQ(UpperCase(mixed), "CALLER ZZ09\x01{}`@\x81\x84\xa4~");
}

TEST(FindText, PositionsAndEmptyCases) {
  struct Case {
    std::string_view text, pattern;
    std::int64_t position;
  };
  const Case cases[] = {
      {"CALLERS", "CALLER", 1}, {"A CALLER", "CALLER", 3}, {"CALLE", "CALLER", 0},
      {"", "", 0},              {"", "X", 0},              {"abc", "", 1},
      {"xMSGMSG", "MSG", 2},    {"caller", "CALLER", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindText(c.text, c.pattern), c.position) << c.text;
}

TEST(MidText, TakesWhatThereIs) {
  EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
  EXPECT_EQ(MidText("abcdef", 5, 8), "ef");
  EXPECT_EQ(MidText("abcdef", 7, 1), "");
  EXPECT_EQ(MidText("abcdef", 1, 0), "");
  ExpectIllegalFunctionCall([] { MidText("abc", 0, 1); });
  ExpectIllegalFunctionCall([] { MidText("abc", 1, -1); });
}

TEST(CharText, CoversTheByteRange) {
  EXPECT_EQ(CharText(0), std::string(1, '\0'));
  EXPECT_EQ(CharText(196), "\xc4");
  ExpectIllegalFunctionCall([] { CharText(-1); });
  ExpectIllegalFunctionCall([] { CharText(256); });
}

TEST(JoinText, RefusesTextsLongerThanTheLimit) {
  // 32767 - 12 leaves 32755 characters: the 12 of \CALLERS.LOG fill the limit exactly, the 13 of
  // \CALLBACK.LOG make 32768.
  const std::string half(kMaxTextLength - 12, 'x');
  EXPECT_EQ(JoinText(half, "\\CALLERS.LOG").size(), kMaxTextLength);
  ExpectIllegalFunctionCall([&] { JoinText(half, "\\CALLBACK.LOG"); });
}

}  // namespace
}  // namespace tolvarek
