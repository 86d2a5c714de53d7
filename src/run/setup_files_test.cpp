#include "run/setup_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "platform/fixed_calendar.h"
#include "support/raised_error.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/direct_runner.h"

namespace tolvarek {
namespace {

const std::string kSampleSettings =
    "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n";

class BoardSetupTest : public testing::Test {
 protected:
  // The folders made, and the date stored.
  struct Written {
    std::vector<std::string> FoldersMade;
    std::optional<std::string> StoredDate;
  };
  Written Write(const BoardSetup& setup) {
    std::vector<std::string> made = MakeBoardFolders(files, runner, setup);
    return {std::move(made), WriteBoardFiles(files, printer, runner, setup, clock, messages)};
  }
  static BoardSetup Sample() {
    return {{"Harbour Lights, Portsmouth", "01", "c:\\bulletin\\callinfo", "c:\\work", "0"},
            {"C:\\BULLETIN", "C:\\WORK"},
            {}};
  }

  FakeFileSystem disk;
  FileTable files{disk};
  RecordingDisplay screen{true};
  Console console{screen};
  Printer printer{console, files};
  DirectRunner runner;
  FixedCalendar clock{CalendarDate{2026, 12, 22}};
  std::vector<std::string> messages;
};

TEST_F(BoardSetupTest, ANewBoardGetsItsFoldersSettingsAndToday) {
  const Written written = Write(Sample());
  EXPECT_EQ(written.FoldersMade, (std::vector<std::string>{"C:\\BULLETIN", "C:\\WORK"}));
  EXPECT_EQ(written.StoredDate, "12-22-2026");
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"), kSampleSettings);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"12-22-2026\"\r\n");
  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"C:\\TOLVAREK.DEF", "C:\\TOLVAREK.DTE"}));
  EXPECT_TRUE(messages.empty());
  // The folders are there to hold the board's files.
  EXPECT_EQ(RaisedError([&] { files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Output); }), 0);
  EXPECT_EQ(RaisedError([&] { files.OpenFile("BULLETIN\\CALLINFO.CLR", 2, FileMode::Output); }), 0);
  EXPECT_TRUE(screen.Output.empty());
}

// Each value stands as the field rules give it back: spaces at either end or a comma quoted.
TEST_F(BoardSetupTest, SettingsAreQuotedWhereTheyNeedIt) {
  Write({{" Lights ", "1,2", "callinfo", "C:", "2"}, {}, {}});
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"),
            "\" Lights \"\r\n\"1,2\"\r\ncallinfo\r\nC:\r\n2\r\n");
}

// The date the board has stays unless one is given; the settings are replaced whole, and what
// was left at the scratch name is removed and told of.
TEST_F(BoardSetupTest, ReplacesTheSettingsAndKeepsTheDateUnlessOneIsGiven) {
  disk.AddFile("C:\\TOLVAREK.DEF", "old settings\r\n");
  disk.AddFile("C:\\TOLVAREK.DTE", "\"03-01-1992\"\r\n");
  disk.AddFile("C:\\TOLVAREK.$$$", "left by a killed run");
  BoardSetup setup = Sample();
  setup.FoldersToMake.clear();
  EXPECT_EQ(Write(setup).StoredDate, std::nullopt);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"), kSampleSettings);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"03-01-1992\"\r\n");
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "C:\\TOLVAREK.$$$: something was left at this scratch name of the "
                          "program; it was removed (as a name: a link there goes, not the file it "
                          "points to)"}));

  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"C:\\TOLVAREK.DEF", "C:\\TOLVAREK.DTE"}));
}

TEST_F(BoardSetupTest, AGivenDateReplacesTheOne) {
  disk.AddFile("C:\\TOLVAREK.DTE", "\"03-01-1992\"\r\n");
  BoardSetup setup = Sample();
  setup.Date = CalendarDate{2027, 1, 5};
  EXPECT_EQ(Write(setup).StoredDate, "01-05-2027");
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"01-05-2027\"\r\n");
}

// A folder made by now (by the bulletin base's path, or by the sysop) is not made again; one that
// cannot be made is refused as its file system refuses it.
TEST_F(BoardSetupTest, FoldersAreMadeOnlyWhereNoneIs) {
  disk.AddDirectory("C:\\WORK");
  EXPECT_EQ(Write(Sample()).FoldersMade, (std::vector<std::string>{"C:\\BULLETIN"}));

  FakeFileSystem blocked;
  blocked.AddFile("C:\\BULLETIN", "a file");
  FileTable blockedFiles(blocked);
  EXPECT_EQ(RaisedError([&] { MakeBoardFolders(blockedFiles, runner, Sample()); }), 75);
  EXPECT_EQ(blocked.FileNames(), (std::vector<std::string>{"C:\\BULLETIN"}));
}

TEST_F(BoardSetupTest, ARefusedReplacementLeavesTheOldFile) {
  disk.AddFile("C:\\TOLVAREK.DEF", "old settings\r\n", true);
  BoardSetup setup = Sample();
  setup.FoldersToMake.clear();
  EXPECT_EQ(RaisedError([&] { Write(setup); }), 75);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"), "old settings\r\n");
  EXPECT_EQ(disk.FileNames(), (std::vector<std::string>{"C:\\TOLVAREK.DEF"}));
}

}  // namespace
}  // namespace tolvarek
