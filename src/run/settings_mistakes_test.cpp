/*
 * Compares the cures told for mistakes in tolvarek.def word for word with the expected texts. The
 * path tests put a fake drive C: behind a file table and hand it to PathMistake with a host folder
 * and the host's terms. The other tests need no disk: they pass a layout or terms built by hand.
 * In the tables an empty expected text means that no mistake may be told, and sentences that
 * several rows share stand in constants.
 */
#include "run/settings_mistakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

const HostTerms kLinux{"Linux", "the shell", "make-date"};
const HostTerms kWindows{"Windows", "the Command Prompt", "make-date"};
const std::string kCheck =
    " (tolvarek --check lists the names in the board's folder that DOS cannot see)";
const std::string kWholeDrive =
    ", which is not there: drive C: is the board's folder /srv/bbs itself, not a drive it lies "
    "on, so the board's folders come right after C:\\";
// It begins at the word path because the host's name goes before it, and stops before the board's
// host folder, which differs between the two path tests.
const std::string kOnDriveC =
    " path, but the settings take DOS paths on drive C:, which is the board's folder ";

// The sample board's layout, with a file where a folder might be and a folder whose long name
// DOS takes as another.
class PathMistakeTest : public testing::Test {
 protected:
  // WORK is there through the file in it, BULLETIN as an empty folder, and NOTES.TXT is a file in
  // a place where a path may expect a folder. C:\BBS, C:\OLD and C:\NODES are not there, which
  // several rows need.
  PathMistakeTest() {
    disk.AddFile("C:\\WORK\\CALLERS.LOG", "");
    disk.AddDirectory("C:\\BULLETIN");
    disk.AddFile("C:\\NOTES.TXT", "");
    // Eight characters and the two left over make LONGFOLD.ER of longfolder, so DOS finds this
    // folder. There is no BULLETIN.S to match bulletins in the same way, which is why that row
    // stops the run and longfolder does not.
    disk.AddDirectory("C:\\LONGFOLD.ER");
  }

  // The file table is built on the disk, so the disk must be declared before it.
  FakeFileSystem disk;
  FileTable files{disk};
};

// The value is a view of a literal or of longPath, which must outlive the table. The flag is
// compared just where a mistake is returned, so it has no effect in a row with an empty text.
struct Case {
  SettingField field;
  std::string_view value;
  std::string text;  // empty: no mistake
  bool stops = true;
};

TEST_F(PathMistakeTest, TellsEachMistakeWithItsCure) {
  using enum SettingField;
  // Two characters for c: and fourteen times nine make 128, still within the limit of 129. The
  // thirteen of \CALLBACK.LOG bring the name to 141, so the mistake lies in the file name a run
  // would form, not in the folder alone.
  std::string longPath = "c:";
  for (int folder = 0; folder < 14; ++folder) longPath += "\\aaaaaaaa";
  // The cure depends on what can be kept of the path. /srv/bbs/work lies under the board's folder
  // and becomes C:\WORK; /var/bbs/work does not, and gets the advice about a link instead. For
  // c:\bbs\work the first part is dropped: C:\WORK is there, and the text says so, while
  // c:\bbs\nodes\one gets its shorter path without that remark.
  const Case cases[] = {
      {WorkDir, "c:\\work", ""},
      {WorkDir, "\\work", ""},
      {WorkDir, "c:\\nodes\\one", ""},  // a missing folder, to be made
      {WorkDir, "c:\\work\\..\\work", ""},
      {BulletinBase, "c:\\bulletin\\callinfo", ""},
      {BulletinBase, "callinfo", ""},
      {WorkDir, "/srv/bbs/work",
       "WorkDir /srv/bbs/work is a Linux" + kOnDriveC + "/srv/bbs: write C:\\WORK"},
      {BulletinBase, "/SRV/BBS/bulletin/callinfo",
       "BulletinBase /SRV/BBS/bulletin/callinfo is a Linux" + kOnDriveC +
           "/srv/bbs: write C:\\BULLETIN\\CALLINFO"},
      {WorkDir, "/var/bbs/work",
       "WorkDir /var/bbs/work is a Linux" + kOnDriveC +
           "/srv/bbs; a folder elsewhere is reached through a symbolic link in it"},
      {WorkDir, "d:\\work",
       "WorkDir d:\\work is on drive D:, but the only drive is C:, the board's folder /srv/bbs: "
       "write C:\\WORK"},
      {WorkDir, "c:\\bbs\\work",
       "WorkDir c:\\bbs\\work is C:\\BBS\\WORK" + kWholeDrive +
           ", and C:\\WORK is there: write C:\\WORK"},
      {BulletinBase, "c:\\old\\bulletin\\callinfo",
       "BulletinBase c:\\old\\bulletin\\callinfo is C:\\OLD\\BULLETIN\\CALLINFO" + kWholeDrive +
           ", and C:\\BULLETIN is there: write C:\\BULLETIN\\CALLINFO"},
      {WorkDir, "c:\\bbs\\nodes\\one",
       "WorkDir c:\\bbs\\nodes\\one is C:\\BBS\\NODES\\ONE" + kWholeDrive +
           ": write C:\\NODES\\ONE"},
      {BulletinBase, "c:\\bulletins\\callinfo",
       "BulletinBase c:\\bulletins\\callinfo: its part bulletins is longer than a DOS name, which "
       "has up to eight characters and three more after a dot, so DOS reads it as BULLETIN.S and "
       "cannot see a folder bulletins; give the folder a DOS name" +
           kCheck},
      {WorkDir, "c:\\wo+rk",
       "WorkDir c:\\wo+rk: its part wo+rk holds +, a character DOS refuses in names, so DOS cannot "
       "see a folder wo+rk; give the folder a DOS name" +
           kCheck},
      // DOS finds LONGFOLD.ER, so a run does not stop there; the name is a mistake all the same.
      {WorkDir, "c:\\longfolder",
       "WorkDir c:\\longfolder: its part longfolder is longer than a DOS name, which has up to "
       "eight characters and three more after a dot, so DOS reads it as LONGFOLD.ER and cannot see "
       "a folder longfolder; give the folder a DOS name" +
           kCheck,
       false},
      {BulletinBase, "c:\\bulletin\\callinfo2",
       "BulletinBase c:\\bulletin\\callinfo2: its base name callinfo2 is longer than a DOS name, "
       "which has up to eight characters and three more after a dot; give the bulletins a base "
       "name DOS can take, such as CALLINFO"},
      {BulletinBase, "c:\\bulletin\\call.inf",
       "BulletinBase c:\\bulletin\\call.inf: its base name call.inf holds a dot, but each bulletin "
       "adds its extension (.CLR, .BBS) to the base name; give it one without a dot"},
      {BulletinBase, "c:\\bulletin\\",
       "BulletinBase c:\\bulletin\\ has no base name for the bulletins after its folder; write "
       "one, as in C:\\BULLETIN\\CALLINFO"},
      {WorkDir, "c:\\notes.txt\\work",
       "WorkDir c:\\notes.txt\\work: C:\\NOTES.TXT is a file, where a folder should be"},
      {WorkDir, longPath,
       "WorkDir " + longPath + " makes the name " + longPath +
           "\\CALLBACK.LOG, which is not a DOS name: its full name " + UpperCase(longPath) +
           "\\CALLBACK.LOG is longer than 129 characters"},
      {BulletinBase, "c:\\bulletin",
       "BulletinBase c:\\bulletin names a folder, but it is the folder and the base name of the "
       "bulletins, such as c:\\bulletin\\callinfo: a run writes C:\\BULLETIN.CLR and "
       "C:\\BULLETIN.BBS beside the folder",
       false},
      {WorkDir, "",
       "WorkDir is empty, which is the root of drive C:, the board's folder /srv/bbs; write C: for "
       "the root, or the work folder, such as C:\\WORK",
       false},
      {BulletinBase, "",
       "BulletinBase is empty; write the folder and the base name of the bulletins, such as "
       "C:\\BULLETIN\\CALLINFO"},
  };
  const BoardDrive drive{files, "/srv/bbs", kLinux};
  for (const Case& c : cases) {
    const std::optional<SettingMistake> mistake = PathMistake(c.field, c.value, drive);
    EXPECT_EQ(mistake ? mistake->Text : "", c.text) << c.value;
    if (mistake) {
      EXPECT_EQ(mistake->StopsTheRun, c.stops) << c.value;
    }
  }
  // After the whole table the disk still holds the two files it began with, so the checks made and
  // removed none. FileNames lists files, not folders, hence no BULLETIN here.
  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"C:\\NOTES.TXT", "C:\\WORK\\CALLERS.LOG"}));
}

// The same mistakes of a board on Windows are told in its terms and by its paths.
TEST_F(PathMistakeTest, AWindowsPathIsTheBoardsOwn) {
  // d:\bbs\work matches D:\BBS whatever the case of its letters, and what is left gives C:\WORK.
  // E:\work lies outside it and is told by its drive. A path that starts with a slash is a host
  // path under kLinux, but not under kWindows.
  const BoardDrive drive{files, "D:\\BBS", kWindows};
  const Case cases[] = {
      {SettingField::WorkDir, "d:\\bbs\\work",
       "WorkDir d:\\bbs\\work is a Windows" + kOnDriveC + "D:\\BBS: write C:\\WORK"},
      {SettingField::WorkDir, "E:\\work",
       "WorkDir E:\\work is on drive E:, but the only drive is C:, the board's folder D:\\BBS: "
       "write C:\\WORK"},
      {SettingField::WorkDir, "/srv/bbs/nodes", ""},  // a DOS path there, to a folder to be made
  };
  for (const Case& c : cases) {
    const std::optional<SettingMistake> mistake = PathMistake(c.field, c.value, drive);
    EXPECT_EQ(mistake ? mistake->Text : "", c.text) << c.value;
  }
}

// The mistake needs three things at once: more than five values, a board name without quotes, and
// a comma in it. The rows without a mistake each lack one: the name is quoted, has no comma, or
// the values are just five.
TEST(ShiftedValuesMistake, AnUnquotedNameWithACommaShiftsTheValues) {
  const std::string shifted =
      " values where it takes five, and its first, the board name, holds a comma but is not in "
      "double quotes: the comma ends the name there, so the values after it are read in the wrong "
      "places (";
  // FirstLine is the line as written, quotes included, beside the values already split. In the
  // first row it holds the name alone, so the cure can repeat it in quotes; in the second it holds
  // the whole file, and the cure names no text. The misread values go by position: the second is
  // taken as NodeNumber, the fourth as WorkDir.
  const struct {
    SettingsLayout layout;
    std::string text;
  } cases[] = {
      {{{"Harbour Lights", "Portsmouth", "01", "c:\\bulletin\\callinfo", "c:\\work", "0"},
        "Harbour Lights, Portsmouth"},
       "tolvarek.def holds 6" + shifted +
           "Portsmouth as NodeNumber, c:\\bulletin\\callinfo as WorkDir); write the board name in "
           "double quotes: \"Harbour Lights, Portsmouth\""},
      // All on one line: the name the sysop meant cannot be told from the rest.
      {{{"A", "B", "01", "c:\\bulletin\\callinfo", "c:\\work", "0"},
        "A, B,01,c:\\bulletin\\callinfo,c:\\work,0"},
       "tolvarek.def holds 6" + shifted +
           "B as NodeNumber, c:\\bulletin\\callinfo as WorkDir); write the board name in double "
           "quotes"},
      {{{"Harbour Lights, Portsmouth", "01", "c:\\b\\c", "c:\\work", "0", "a note"},
        "\"Harbour Lights, Portsmouth\""},
       ""},
      // Further lines after the fifth value run normally.
      {{{"Harbour Lights", "01", "c:\\b\\c", "c:\\work", "0", "a note"}, "Harbour Lights"}, ""},
      {{{"A", "B", "01", "c:\\b\\c", "c:\\work"}, "A, B"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftedValuesMistake(c.layout).value_or(""), c.text) << c.layout.FirstLine;
  }
}

// The count of values gives the place of the first one missing: after four it is the fifth,
// LogHandling, which in these rows is the one told with its choices.
TEST(MissingValueMistake, NamesTheFirstValueMissing) {
  const std::string five =
      "; it holds five values, one a line: BoardName, NodeNumber, BulletinBase, WorkDir and "
      "LogHandling (tolvarek --setup writes them)";
  const struct {
    std::vector<std::string> values;
    std::string text;
  } cases[] = {
      {{"b", "1", "c:\\b\\c", "c:\\work"},
       "tolvarek.def holds four values, and lacks its fifth, LogHandling (0 moves CALLERS.LOG into "
       "CALLBACK.LOG after each run, 2 leaves it in place)" +
           five},
      {{"b", "1"}, "tolvarek.def holds two values, and lacks its third, BulletinBase" + five},
      {{}, "tolvarek.def holds no value, and lacks its first, BoardName" + five},
      {{"b", "1", "c:\\b\\c", "c:\\work", "0"}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MissingValueMistake({c.values, ""}).value_or(""), c.text) << c.values.size();
  }
}

TEST(MissingDateFileCure, GivesTheHostsCommand) {
  EXPECT_EQ(MissingDateFileCure(kWindows),
            "tolvarek.dte holds the day the next report counts from, and every completed run "
            "writes it; make the first with tolvarek --setup, or in the Command Prompt with "
            "today's date: make-date");
}

}  // namespace
}  // namespace tolvarek
