// The real program sets up a board with options: the files it writes, the run that follows on
// them, and the refusals that change nothing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

// A folder of its own, removed afterwards.
class EmptyFolder {
 public:
  EmptyFolder() : path_(MakeScratchDirectory("tolvarek-setup")) {}
  ~EmptyFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  EmptyFolder(const EmptyFolder&) = delete;
  EmptyFolder& operator=(const EmptyFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

ChildResult SetUpIn(const fs::path& folder, const std::vector<std::string>& options) {
  std::vector<std::string> arguments{"--setup"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return RunChild(ProgramCommand({}, arguments), folder.string());
}

// Every entry under a folder with its bytes and the time it was last changed: a file written
// anew, or a folder whose entries changed (a scratch file made and removed), changes it.
using FilesAndTimes = std::map<std::string, std::pair<std::string, fs::file_time_type>>;

FilesAndTimes Stamped(const fs::path& folder) {
  FilesAndTimes stamped;
  for (const auto& [name, bytes] : FilesUnder(folder))
    stamped[name] = {bytes, fs::last_write_time(folder / name)};
  stamped["."] = {"<directory>", fs::last_write_time(folder)};
  return stamped;
}

// An empty folder set up with options only, a caller log put in the work folder it made, and a
// run: the same bulletins as the sample board's, whose settings these are.
TEST(SetupProgram, AFolderSetUpWithOptionsRunsAtOnce) {
  EmptyFolder folder;
  const ChildResult setup =
      SetUpIn(folder.Path(),
              {"--board-name", "Harbour Lights, Portsmouth", "--node-number=01", "--bulletin-base",
               "c:\\bulletin\\callinfo", "--work-dir=c:\\work", "--date", "12-22-2026"});
  ASSERT_EQ(setup.Status, 0) << setup.Error;
  EXPECT_EQ(setup.Error, "");
  const std::string root = folder.Path().string();
  EXPECT_EQ(setup.Output, "Made the folder " + root + "/BULLETIN.\nMade the folder " + root +
                              "/WORK.\nWrote " + root + "/TOLVAREK.DEF.\nWrote " + root +
                              "/TOLVAREK.DTE: the first report counts from 12-22-2026.\nThe "
                              "board's caller log goes in C:\\WORK\\CALLERS.LOG (" +
                              root + "/WORK/CALLERS.LOG); then run tolvarek in this folder.\n");
  EXPECT_EQ(FilesUnder(folder.Path()),
            (DirectoryFiles{{"BULLETIN", "<directory>"},
                            {"WORK", "<directory>"},
                            {"WORK/TOLVAREK.LCK", ""},  // the lock setup held while it wrote
                            {"TOLVAREK.DEF", SampleBoardFile("tolvarek.def")},
                            {"TOLVAREK.DTE", "\"12-22-2026\"\r\n"}}));

  fs::copy_file(fs::path(TOLVAREK_SOURCE_DIR) / "examples/board/work/CALLERS.LOG",
                folder.Path() / "WORK" / "CALLERS.LOG");
  const ChildResult run = RunChild(ProgramCommand(), root);
  ASSERT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  ScratchBoard sample;
  ASSERT_EQ(RunChild(ProgramCommand(), sample.Path()).Status, 0);
  for (const auto& [made, sampled] : {std::pair{"BULLETIN/CALLINFO.CLR", "bulletin/CALLINFO.CLR"},
                                      std::pair{"BULLETIN/CALLINFO.BBS", "bulletin/CALLINFO.BBS"},
                                      std::pair{"WORK/CALLBACK.LOG", "work/CALLBACK.LOG"}}) {
    EXPECT_EQ(FilesUnder(folder.Path()).at(made), sample.Read(sampled)) << made;
  }
  EXPECT_FALSE(fs::exists(folder.Path() / "WORK" / "CALLERS.LOG"));
}

// Without --date the first report counts from today, as a completed run would store it.
TEST(SetupProgram, ADateFileIsTodaysUnlessOneIsThere) {
  EmptyFolder folder;
  ASSERT_EQ(SetUpIn(folder.Path(), {"--board-name=Lights"}).Status, 0);
  const std::string today = RunChild({"date", "+%m-%d-%Y"}, folder.Path().string()).Output;
  EXPECT_EQ(FilesUnder(folder.Path()).at("TOLVAREK.DTE"), "\"" + today.substr(0, 10) + "\"\r\n");
  EXPECT_EQ(FilesUnder(folder.Path()).at("TOLVAREK.DEF"),
            "Lights\r\n1\r\nC:\\BULLETIN\\CALLINFO\r\nC:\\WORK\r\n0\r\n");

  // The date file that is there stays, and so do the values not given.
  ScratchBoard board;
  const std::string stored = board.Read("tolvarek.dte");
  ASSERT_EQ(SetUpIn(board.Path(), {"--log-handling", "2"}).Status, 0);
  EXPECT_EQ(board.Read("tolvarek.dte"), stored);
  EXPECT_EQ(board.Read("tolvarek.def"),
            "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n2\r\n");
}

// Each refusal ends with 2, says why on standard error and leaves every byte and every time
// stamp of the board as it was; none of them waits for an answer.
TEST(SetupProgram, EveryRefusalChangesNothing) {
  const struct {
    std::vector<std::string> options;
    std::string why;
  } cases[] = {
      {{}, "--setup asks for the settings on a terminal, and standard input or output is none"},
      {{"--board-name", "The \"Lights\""}, "BoardName The \"Lights\" holds a double quote"},
      {{"--board-name", "Price \u20ac5"}, "holds \u20ac (U+20AC), which code page 437"},
      {{"--work-dir", "/srv/bbs/work"}, "WorkDir /srv/bbs/work is a Linux path"},
      {{"--bulletin-base", "c:\\bulletins\\callinfo"}, "its part bulletins is longer than"},
      {{"--bulletin-base", "c:\\bulletin"}, "BulletinBase c:\\bulletin names a folder"},
      {{"--work-dir", "c:\\bbs\\work"},
       "WorkDir c:\\bbs\\work is C:\\BBS\\WORK, which is not there"},
      {{"--log-handling", "1"}, "LogHandling 1 is neither 0 nor 2"},
      {{"--date", "2026-12-22"}, "--date 2026-12-22 is no day of the calendar"},
      {{"--node-number", "02", "--html", "x.html"}, "--setup writes no web page"},
  };
  for (const auto& c : cases) {
    ScratchBoard board;
    const FilesAndTimes before = Stamped(board.Path());
    // The file system's clock moves on, so that anything written now would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ChildResult run = SetUpIn(board.Path(), c.options);
    EXPECT_EQ(run.Status, 2) << c.why;
    EXPECT_NE(run.Error.find(c.why), std::string::npos) << run.Error;
    EXPECT_EQ(run.Output, "") << c.why;
    EXPECT_EQ(Stamped(board.Path()), before) << c.why;
  }
  // A new board has no name to keep.
  EmptyFolder folder;
  const ChildResult run = SetUpIn(folder.Path(), {"--node-number", "02"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Error,
            "tolvarek: BoardName is needed for a new board: give it with --board-name\n"
            "tolvarek: nothing was changed\n");
  EXPECT_TRUE(FilesUnder(folder.Path()).empty());
}

}  // namespace
}  // namespace tolvarek
