/*
 * Tests the checks of typed settings, the defaults, the dates and the quoting, mostly with tables
 * of input and expected result. The settings are checked against a fake disk that holds only
 * C:\WORK, and refusals are compared word for word, since the sysop reads them. A row with an
 * empty refusal expects the value to be accepted, and only then are its text and folders compared.
 */
#include "run/setup_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"

namespace tolvarek {
namespace {

// The first term turns up in the refusal of a host path below, as "is a Linux path".
const HostTerms kLinux{"Linux", "the shell", "make-date"};

class SetupValueTest : public testing::Test {
 protected:
  // The one folder that exists: c:\work needs nothing made, while c:\nodes\node1 needs two
  // folders.
  SetupValueTest() { disk.AddDirectory("C:\\WORK"); }

  FakeFileSystem disk;
  // The table is built on the disk and the drive on the table. Members are initialized in the
  // order they are declared, so these three must keep theirs.
  FileTable files{disk};
  const BoardDrive drive{files, "/srv/bbs", kLinux};
};

// The defaults let a row for an accepted value stop after its text, or after its folders.
struct Case {
  SettingField field;
  std::string_view typed;
  std::string text = {};                  // what tolvarek.def holds; unused when refused
  std::vector<std::string> folders = {};  // to be made
  std::string refusal = {};               // empty: accepted
};

TEST_F(SetupValueTest, AcceptsWhatTheFieldRulesGiveBackAndRefusesTheRest) {
  using enum SettingField;
  const Case cases[] = {
      {BoardName, "Harbour Lights, Portsmouth", "Harbour Lights, Portsmouth"},
      {BoardName, "  Caf\u00e9 \u2591 ", "  Caf\x82 \xb0 "},  // exactly as typed, in code page 437
      {NodeNumber, " 01 ", "01"},
      {BoardName,
       "",
       "",
       {},
       "BoardName is needed: the bulletins show it after \"Caller Information for\""},
      {NodeNumber,
       "  ",
       "",
       {},
       "NodeNumber is needed: the bulletins show it after the board's name"},
      {BoardName,
       "The \"Lights\"",
       "",
       {},
       "BoardName The \"Lights\" holds a double quote, which no value of tolvarek.def can hold (a "
       "quoted value ends at the next one)"},
      {BoardName,
       "Price \u20ac5",
       "",
       {},
       "BoardName Price \u20ac5 holds \u20ac (U+20AC), which code page 437, the character set of "
       "the board's callers, lacks"},
      {BoardName,
       "Caf\xe9",
       "",
       {},
       "BoardName Caf\xe9 holds the byte E9, which is no UTF-8: type it in a terminal that writes "
       "UTF-8"},
      {NodeNumber, "0\t1", "", {}, "NodeNumber 0\t1 holds a control character"},
      {WorkDir, " c:\\work ", "c:\\work"},
      {WorkDir, "c:\\nodes\\node1", "c:\\nodes\\node1", {"C:\\NODES", "C:\\NODES\\NODE1"}},
      {BulletinBase, "C:\\BULLETIN\\CALLINFO", "C:\\BULLETIN\\CALLINFO", {"C:\\BULLETIN"}},
      {BulletinBase, "callinfo", "callinfo"},
      {WorkDir,
       "c:\\work\\..\\node1",
       "",
       {},
       "WorkDir c:\\work\\..\\node1: write the path from C:\\ down, without . or .. in it"},
      {WorkDir,
       "/srv/bbs/work",
       "",
       {},
       "WorkDir /srv/bbs/work is a Linux path, but the settings take DOS paths on drive C:, which "
       "is the board's folder /srv/bbs: write C:\\WORK"},
      {WorkDir,
       "c:\\w\u00f6rk\u20ac",
       "",
       {},
       "WorkDir c:\\w\u00f6rk\u20ac holds \u20ac (U+20AC), which code page 437, the character set "
       "of the board's callers, lacks"},
      {LogHandling, "0", "0"},
      {LogHandling, " 2", "2"},
      {LogHandling,
       "1",
       "",
       {},
       "LogHandling 1 is neither 0 nor 2: 0 moves CALLERS.LOG into CALLBACK.LOG after each run, 2 "
       "leaves it in place"},
  };
  for (const Case& c : cases) {
    const CheckedValue checked = CheckSetupValue(c.field, c.typed, drive);
    // An accepted value gives an empty text here, so an unexpected refusal and a missing one both
    // fail.
    EXPECT_EQ(checked.Refusal.value_or(""), c.refusal) << c.typed;
    if (checked.Refusal) continue;
    EXPECT_EQ(checked.Text, c.text) << c.typed;
    EXPECT_EQ(checked.FoldersToMake, c.folders) << c.typed;
  }
}

TEST(DefaultSetupValue, ANewBoardsValues) {
  // No value at all rather than an empty one: a name must be given for a new board.
  EXPECT_EQ(DefaultSetupValue(SettingField::BoardName), std::nullopt);
  EXPECT_EQ(DefaultSetupValue(SettingField::NodeNumber), "1");
  EXPECT_EQ(DefaultSetupValue(SettingField::BulletinBase), "C:\\BULLETIN\\CALLINFO");
  EXPECT_EQ(DefaultSetupValue(SettingField::WorkDir), "C:\\WORK");
  EXPECT_EQ(DefaultSetupValue(SettingField::LogHandling), "0");
}

TEST(SetupDate, TakesDaysOfTheCalendarAsMonthDayYear) {
  const struct {
    std::string_view typed;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"12-22-2026", CalendarDate{2026, 12, 22}},
      {"02-29-2024", CalendarDate{2024, 2, 29}},
      {"02-29-2000", CalendarDate{2000, 2, 29}},
      {"02-29-1900", std::nullopt},
      {"02-29-2026", std::nullopt},
      {"04-31-2026", std::nullopt},
      {"13-01-2026", std::nullopt},
      {"00-10-2026", std::nullopt},
      {"12-00-2026", std::nullopt},
      {"2026-12-22", std::nullopt},
      {"12/22/2026", std::nullopt},
      {"12-22-26", std::nullopt},
      {" 12-22-2026", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<CalendarDate> date = SetupDate(c.typed);
    // Stops the test on a mismatch, because the lines below read both dates; past it, either both
    // hold a date or neither does.
    ASSERT_EQ(date.has_value(), c.date.has_value()) << c.typed;
    if (!date) continue;
    EXPECT_EQ(date->Year, c.date->Year) << c.typed;
    EXPECT_EQ(date->Month, c.date->Month) << c.typed;
    EXPECT_EQ(date->Day, c.date->Day) << c.typed;
  }
}

// The field rules drop spaces around an unquoted value and end it at a comma.
TEST(NeedsQuotes, WhereTheFieldRulesWouldChangeTheValue) {
  EXPECT_FALSE(NeedsQuotes("Harbour Lights"));
  EXPECT_FALSE(NeedsQuotes("c:\\work"));
  // The comma alone calls for quotes here; the space inside Harbour Lights above does not.
  EXPECT_TRUE(NeedsQuotes("Harbour Lights, Portsmouth"));
  EXPECT_TRUE(NeedsQuotes(" Lights"));
  EXPECT_TRUE(NeedsQuotes("Lights "));
  // Without quotes an empty value would leave nothing on its line.
  EXPECT_TRUE(NeedsQuotes(""));
}

}  // namespace
}  // namespace tolvarek
