// The real program on a copy of the sample board whose files are linked to files elsewhere: a
// bulletin that is a link to a file elsewhere, a log of its own permissions, a log that is a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

const std::string kLog = "work/CALLERS.LOG";

ChildResult RunOn(const ScratchBoard& board) {
  return RunChild(ProgramCommand(), board.Path(), "", kUnderToolEnvironment);
}

// A bulletin shown from elsewhere through a link stays that link, and what it reaches is the new
// bulletin.
TEST(LinkedFiles, ABulletinLinkedFromElsewhereIsWrittenThroughTheLink) {
  ScratchBoard board;
  fs::create_directory(board.Path() / "shown");
  board.Write("shown/callinfo.bbs", "the bulletin of the run before");
  fs::create_symlink("../shown/callinfo.bbs", board.Path() / "bulletin/CALLINFO.BBS");
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_TRUE(fs::is_symlink(board.Path() / "bulletin/CALLINFO.BBS"));
  EXPECT_EQ(board.Read("shown/callinfo.bbs"), board.Read("bulletin/CALLINFO.BBS"));
  EXPECT_NE(board.Read("shown/callinfo.bbs").find("Caller Information for Harbour Lights"),
            std::string::npos);
}

// Moved by a rename, the log takes its own permissions along; a log that is a link is copied,
// so the archive is a file of its own and the linked file stays.
TEST(LinkedFiles, TheArchiveIsTheLogItselfUnlessTheLogIsALink) {
  ScratchBoard moved;
  fs::permissions(moved.Path() / kLog,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(RunOn(moved).Status, 0);
  EXPECT_EQ(fs::status(moved.Path() / "work/CALLBACK.LOG").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ScratchBoard copied;
  fs::rename(copied.Path() / kLog, copied.Path() / "work/real.log");
  fs::create_symlink("real.log", copied.Path() / kLog);
  EXPECT_EQ(RunOn(copied).Status, 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(copied.Path() / kLog)));
  EXPECT_FALSE(fs::is_symlink(copied.Path() / "work/CALLBACK.LOG"));
  EXPECT_EQ(copied.Read("work/CALLBACK.LOG"), SampleBoardFile(kLog));
  EXPECT_EQ(copied.Read("work/real.log"), SampleBoardFile(kLog));
}

}  // namespace
}  // namespace tolvarek
