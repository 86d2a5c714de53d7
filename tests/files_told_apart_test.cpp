// The real program on copies of the sample board whose files a careless or hostile hand made one
// file: by a symbolic link, a second name, a link to a folder, another case of a name, "..",
// /proc/self/cwd, a link to nothing, with and without the archive there. Each such run is refused
// before anything changes, with one line on standard error and nothing on the console; no run
// ends with 0 having written one file onto another.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

struct Case {
  std::string what;
  std::function<void(const fs::path& board)> makeOneFile;
  std::vector<std::string> arguments;
  int status;
  // What standard error says, with the board's path written <board>; a page is named from the
  // root of the host, its folder's links followed.
  std::string error;
};

void Link(const std::string& target, const fs::path& link) {
  fs::create_symlink(target, link);
}

std::string BoardFiles(const std::string& a, const std::string& b, const std::string& joined) {
  return "tolvarek: <board>/" + a + " and <board>/" + b + " are one file: " + joined +
         "; each must be a file of its own, so nothing was changed\n";
}

std::string PageRefused(const std::string& page, const std::string& boardFile,
                        const std::string& joined) {
  return "tolvarek: --html <board>/" + page + ": that is the board's own " + boardFile +
         (joined.empty() ? "" : " (" + joined + ")") +
         "; the web page needs a file of its own, outside the board\n";
}

const std::string kLinked = "a symbolic link leads from one to the other";
const std::string kSecondName = "one is a second name (a hard link) of the other";
const std::string kSameFile = "the same file";
const std::string kOtherCase = "the same name in another case";

TEST(FilesToldApart, FilesMadeOneAreRefusedBeforeAnythingChanges) {
  const Case cases[] = {
      {"the archive a symbolic link to the log",
       [](const fs::path& b) { Link("CALLERS.LOG", b / "work/CALLBACK.LOG"); },
       {},
       75,
       BoardFiles("work/CALLERS.LOG (the caller log)", "work/CALLBACK.LOG (the archive)", kLinked)},
      {"the archive a second name of the log",
       [](const fs::path& b) {
         fs::create_hard_link(b / "work/CALLERS.LOG", b / "work/CALLBACK.LOG");
       },
       {},
       75,
       BoardFiles("work/CALLERS.LOG (the caller log)", "work/CALLBACK.LOG (the archive)",
                  kSecondName)},
      {"a bulletin a symbolic link to the settings",
       [](const fs::path& b) { Link("../tolvarek.def", b / "bulletin/CALLINFO.CLR"); },
       {},
       75,
       BoardFiles("tolvarek.def (the settings file)", "bulletin/CALLINFO.CLR (the colour bulletin)",
                  kLinked)},
      {"a bulletin a second name of the log",
       [](const fs::path& b) {
         fs::create_hard_link(b / "work/CALLERS.LOG", b / "bulletin/CALLINFO.BBS");
       },
       {},
       75,
       BoardFiles("work/CALLERS.LOG (the caller log)", "bulletin/CALLINFO.BBS (the plain bulletin)",
                  kSecondName)},
      {"the archive a second name of the settings",
       [](const fs::path& b) { fs::create_hard_link(b / "tolvarek.def", b / "work/CALLBACK.LOG"); },
       {},
       75,
       BoardFiles("tolvarek.def (the settings file)", "work/CALLBACK.LOG (the archive)",
                  kSecondName)},
      {"the date file a second name of the settings",
       [](const fs::path& b) {
         fs::remove(b / "tolvarek.dte");
         fs::create_hard_link(b / "tolvarek.def", b / "tolvarek.dte");
       },
       {},
       75,
       BoardFiles("tolvarek.def (the settings file)", "tolvarek.dte (the date file)", kSecondName)},
      {"the colour bulletin a link to the archive, which would publish the callers' names",
       [](const fs::path& b) {
         fs::copy_file(b / "work/CALLERS.LOG", b / "work/CALLBACK.LOG");
         Link("../work/CALLBACK.LOG", b / "bulletin/CALLINFO.CLR");
       },
       {},
       75,
       BoardFiles("work/CALLBACK.LOG (the archive)", "bulletin/CALLINFO.CLR (the colour bulletin)",
                  kLinked)},
      {"the plain bulletin a link to the colour one",
       [](const fs::path& b) { Link("CALLINFO.CLR", b / "bulletin/CALLINFO.BBS"); },
       {},
       75,
       BoardFiles("bulletin/CALLINFO.CLR (the colour bulletin)",
                  "bulletin/CALLINFO.BBS (the plain bulletin)", kLinked)},
      {"a page through a link to the work folder, onto the archive",
       [](const fs::path& b) {
         fs::copy_file(b / "work/CALLERS.LOG", b / "work/CALLBACK.LOG");
         fs::create_directory_symlink("work", b / "lnk");
       },
       {"--html", "lnk/CALLBACK.LOG"},
       2,
       PageRefused("work/CALLBACK.LOG", "C:\\WORK\\CALLBACK.LOG", kSameFile)},
      {"a page through /proc/self/cwd, onto the archive not there yet",
       [](const fs::path&) {},
       {"--html", "/proc/self/cwd/work/CALLBACK.LOG"},
       2,
       "tolvarek: --html <board>/work/CALLBACK.LOG: that is the board's own "
       "C:\\WORK\\CALLBACK.LOG (" +
           kSameFile + "); the web page needs a file of its own, outside the board\n"},
      {"a page that is a link to nothing, where the archive will be",
       [](const fs::path& b) { Link("work/CALLBACK.LOG", b / "page.html"); },
       {"--html", "page.html"},
       2,
       PageRefused("page.html", "C:\\WORK\\CALLBACK.LOG", kLinked)},
      {"a page onto the log in another case",
       [](const fs::path& b) { fs::create_directory_symlink("work", b / "lnk"); },
       {"--html", "lnk/Callers.Log"},
       2,
       PageRefused("work/Callers.Log", "C:\\WORK\\CALLERS.LOG", kOtherCase)},
      {"a page at the bulletins' scratch name",
       [](const fs::path&) {},
       {"--html", "bulletin/CALLINFO.$$$"},
       2,
       PageRefused("bulletin/CALLINFO.$$$", "scratch name beside C:\\BULLETIN\\CALLINFO.CLR", "")},
      {"a page at the lock file",
       [](const fs::path&) {},
       {"--html", "work/TOLVAREK.LCK"},
       2,
       PageRefused("work/TOLVAREK.LCK", "C:\\WORK\\TOLVAREK.LCK", kSameFile)},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    c.makeOneFile(board.Path());
    const DirectoryFiles before = FilesUnder(board.Path());
    const ChildResult run =
        RunChild(ProgramCommand({}, c.arguments), board.Path().string(), "", kUnderToolEnvironment);
    EXPECT_EQ(run.Status, c.status) << c.what;
    EXPECT_EQ(board.Marked(run.Error), c.error) << c.what;
    EXPECT_EQ(run.Output, "") << c.what;
    EXPECT_EQ(FilesUnder(board.Path()), before) << c.what;
  }
}

// ".." is taken as the host takes it: after a folder that is a link, it leads up from where the
// link leads, not back into the board; such a page is no file of the board and is written.
TEST(FilesToldApart, APagePathIsResolvedByTheHost) {
  ScratchBoard board;
  const fs::path site = board.Path() / "outside/site";
  fs::create_directories(site);
  fs::create_directory_symlink(site, board.Path() / "web");
  const ChildResult run = RunChild(ProgramCommand({}, {"--html", "web/../tolvarek.def"}),
                                   board.Path().string(), "", kUnderToolEnvironment);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Read("tolvarek.def"), SampleBoardFile("tolvarek.def"));
  EXPECT_TRUE(board.Read("outside/tolvarek.def").starts_with("<!DOCTYPE html>"));
}

}  // namespace
}  // namespace tolvarek
