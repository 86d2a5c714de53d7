/*
 * Checks which disk states CrashStates reports after a power failure, comparing whole sets of
 * images. Each test starts from one durable file holding "old", makes uncommitted changes through
 * the fixture's states, and lets Images turn what ForEachImage visits into a set. Commits between
 * the checks show how the choices shrink.
 */
#include "doubles/crash_states.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tolvarek {
namespace {

constexpr CrashStates::FileId kFile = 1;
constexpr CrashStates::FileId kOther = 2;

// Every image, each written as its files: "NAME=bytes" joined by spaces.
std::set<std::string> Images(const CrashStates& states) {
  // A set folds images that read the same, so neither visiting order nor repeats matter to the
  // tests.
  std::set<std::string> images;
  states.ForEachImage([&](const CrashStates::Image& image) {
    std::string text;
    for (const auto& [name, bytes] : image) text += (text.empty() ? "" : " ") + name + "=" + bytes;
    images.insert(text);
  });
  return images;
}

class CrashStatesTest : public testing::Test {
 protected:
  CrashStatesTest() {
    states.SetDurableBytes(kFile, "old");
    states.SetDurableName("C:\\A", kFile);
  }
  CrashStates states;
};

TEST_F(CrashStatesTest, BytesSurviveAsOfTheirCommitOrAnyStateSinceInOrder) {
  states.Cut(kFile);
  states.Write(kFile, 0, "new!");
  EXPECT_EQ(Images(states),
            (std::set<std::string>{"C:\\A=old", "C:\\A=", "C:\\A=ne", "C:\\A=new!"}));
  states.CommitFile(kFile);
  EXPECT_EQ(Images(states), std::set<std::string>{"C:\\A=new!"});
  // The write starts two bytes past the end of the four-byte file, so zeros fill the gap, and its
  // first half is just "x". The expected strings give their lengths, 12 and 13, because a plain
  // literal would stop at the first zero byte.
  states.Write(kFile, 6, "xy");
  EXPECT_EQ(Images(states), (std::set<std::string>{"C:\\A=new!", std::string("C:\\A=new!\0\0x", 12),
                                                   std::string("C:\\A=new!\0\0xy", 13)}));
}

TEST_F(CrashStatesTest, NamesSurviveOnlyOnceTheirDirectoryIsCommitted) {
  states.SetDurableBytes(kOther, "b");
  states.AddName("C:\\WORK\\B", kOther);
  states.RenameName("C:\\A", "C:\\C", kFile);
  EXPECT_EQ(Images(states), (std::set<std::string>{"C:\\A=old", "C:\\A=old C:\\WORK\\B=b",
                                                   "C:\\C=old", "C:\\C=old C:\\WORK\\B=b"}));
  states.CommitDirectory("C:\\");
  EXPECT_EQ(Images(states), (std::set<std::string>{"C:\\C=old", "C:\\C=old C:\\WORK\\B=b"}));
  states.CommitDirectory("C:\\WORK");
  states.RemoveName("C:\\WORK\\B");
  states.CommitDirectory("C:\\WORK");
  EXPECT_EQ(Images(states), std::set<std::string>{"C:\\C=old"});
}

// Between two directories a rename is two changes, and a power failure may keep either.
TEST_F(CrashStatesTest, ARenameBetweenDirectoriesMayLeaveBothNamesOrNone) {
  states.RenameName("C:\\A", "C:\\WORK\\A", kFile);
  EXPECT_EQ(Images(states), (std::set<std::string>{"", "C:\\A=old", "C:\\WORK\\A=old",
                                                   "C:\\A=old C:\\WORK\\A=old"}));
}

TEST_F(CrashStatesTest, TooManyImagesAreRefused) {
  // Each uncommitted name may survive or not, so 17 of them give 2^17 = 131072 choices, above the
  // limit of 65536.
  for (int i = 0; i < 17; ++i) states.AddName("C:\\N" + std::to_string(i), kFile);
  EXPECT_THROW(Images(states), std::length_error);
}

}  // namespace
}  // namespace tolvarek
