// The real program on boards that a careless or hostile hand left: a leftover at a scratch name
// that links to the archive, bulletins and archives of other users' owners and modes, a FIFO where
// the caller log should be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

const std::string kLog = "work/CALLERS.LOG";

ChildResult RunOn(const ScratchBoard& board, const std::vector<std::string>& before = {},
                  const fs::path& program = ProgramPath()) {
  return RunChild(ProgramCommand(before, {}, program), board.Path(), "", kUnderToolEnvironment);
}

struct Ownership {
  uid_t Owner;
  gid_t Group;
  mode_t Mode;
  bool operator==(const Ownership&) const = default;
};

Ownership OwnershipOf(const fs::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return {};
  return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

ino_t IndexOf(const fs::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

void Give(const fs::path& path, const Ownership& ownership) {
  ASSERT_EQ(lchown(path.c_str(), ownership.Owner, ownership.Group), 0);
  ASSERT_EQ(chmod(path.c_str(), ownership.Mode), 0);
}

// A leftover scratch file that is a link to the archive: the date is never written through it.
TEST(ReplacementCases, AScratchNameLinkedToTheArchiveIsRemovedNotFollowed) {
  ScratchBoard board;
  fs::create_symlink("work/CALLBACK.LOG", board.Path() / "TOLVAREK.$$$");
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile(kLog));
  EXPECT_FALSE(fs::is_symlink(board.Path() / "tolvarek.dte"));
  EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(board.Path() / "TOLVAREK.$$$")));
  EXPECT_EQ(
      board.Marked(run.Error),
      "tolvarek: <board>/TOLVAREK.$$$: something was left at this scratch name of the program; it "
      "was removed (as a name: a link there goes, not the file it points to)\n");
}

// Run as root, the program gives each file it replaces the owner, group and mode of the one it
// replaces; the moved log takes the old archive's.
TEST(ReplacementCases, ReplacedFilesKeepTheirOwnersGroupsAndModes) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root only: it gives files to other users";
  ScratchBoard board;
  const Ownership bulletin{4321, 4322, 0640};
  const Ownership date{4321, 4321, 0600};
  const Ownership archive{4323, 4322, 0440 | 0200};
  board.Write("bulletin/CALLINFO.CLR", "old");
  board.Write("bulletin/CALLINFO.BBS", "old");
  board.Write("work/CALLBACK.LOG", "the archive before\r\n");
  Give(board.Path() / "bulletin/CALLINFO.CLR", bulletin);
  Give(board.Path() / "bulletin/CALLINFO.BBS", bulletin);
  Give(board.Path() / "tolvarek.dte", date);
  Give(board.Path() / "work/CALLBACK.LOG", archive);
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Marked(run.Error), "");
  EXPECT_EQ(OwnershipOf(board.Path() / "bulletin/CALLINFO.CLR"), bulletin);
  EXPECT_EQ(OwnershipOf(board.Path() / "bulletin/CALLINFO.BBS"), bulletin);
  EXPECT_EQ(OwnershipOf(board.Path() / "tolvarek.dte"), date);
  EXPECT_EQ(OwnershipOf(board.Path() / "work/CALLBACK.LOG"), archive);
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile(kLog));
}

constexpr uid_t kSysop = 4321;
const std::vector<std::string> kAsTheSysop = {"setpriv", "--reuid=4321", "--regid=4321",
                                              "--clear-groups"};

// A folder where the sysop, who is not root, may make files: the one for temporary files, unless
// it lies inside one of root's own (mode 0700, as mktemp -d makes them), else /tmp or /var/tmp.
std::optional<fs::path> FolderTheSysopReaches() {
  for (const fs::path& folder :
       {fs::temp_directory_path(), fs::path("/tmp"), fs::path("/var/tmp")}) {
    std::vector<std::string> check = kAsTheSysop;
    check.insert(check.end(), {"test", "-w", folder.string(), "-a", "-x", folder.string()});
    if (RunChild(check, "/").Status == 0) return folder;
  }
  return std::nullopt;
}

// A user who may not give a file away still replaces it, and is told what could not be kept.
TEST(ReplacementCases, WhatCannotBeKeptIsTold) {
  if (geteuid() != 0) GTEST_SKIP() << "runs as root only: it runs the program as another user";
  if (!HaveProgram("setpriv")) GTEST_SKIP() << "install util-linux for setpriv";
  const std::optional<fs::path> folder = FolderTheSysopReaches();
  if (!folder) {
    GTEST_SKIP() << "no folder for temporary files that a user other than root may write in "
                    "(TMPDIR, /tmp, /var/tmp)";
  }
  constexpr gid_t kOtherGroup = 4322;
  ScratchBoard board(*folder);
  // The build may lie where only root reaches (the emulator has to read the program too), so the
  // sysop runs a copy that stands in the board folder.
  const fs::path program = board.Path() / "tolvarek";
  fs::copy_file(ProgramPath(), program);
  board.Write("bulletin/CALLINFO.CLR", "old");
  for (const auto& entry : fs::recursive_directory_iterator(board.Path()))
    ASSERT_EQ(lchown(entry.path().c_str(), kSysop, kSysop), 0);
  ASSERT_EQ(chown(board.Path().c_str(), kSysop, kSysop), 0);
  Give(board.Path() / "bulletin/CALLINFO.CLR", {kSysop, kOtherGroup, 0640});
  const ChildResult run = RunOn(board, kAsTheSysop, program);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Marked(run.Error),
            "tolvarek: <board>/bulletin/CALLINFO.CLR: replaced, but the replaced file's group 4322 "
            "could not be kept (Operation not permitted)\n");
  EXPECT_EQ(OwnershipOf(board.Path() / "bulletin/CALLINFO.CLR"), (Ownership{kSysop, kSysop, 0640}));
  EXPECT_NE(board.Read("bulletin/CALLINFO.CLR"), "old");
}

// A link into a folder that does not exist is refused before anything changes, with the general
// not-found message (the log is not what is missing) and a line naming the link and its target.
TEST(ReplacementCases, ALinkIntoAMissingFolderIsRefusedBeforeAnythingChanges) {
  const std::string kNotFound =
      "** ERROR - File or path not found.\r\n"
      "Run INSTALL again and include the correct path and files.\r\n";
  for (const std::string name : {"work/CALLBACK.LOG", "bulletin/CALLINFO.CLR"}) {
    ScratchBoard board;
    const std::string target = (board.Path() / "gone/archive" / name).string();
    std::filesystem::create_symlink(target, board.Path() / name);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 76) << name;
    EXPECT_TRUE(run.Output.ends_with(" - " + kNotFound) ||
                run.Output.ends_with("-\r\n" + kNotFound))
        << name << run.Output.substr(run.Output.size() - 300);
    EXPECT_EQ(board.Marked(run.Error), "tolvarek: <board>/" + name +
                                           ": cannot create: it is a symbolic link to " +
                                           board.Marked(target) + ", whose folder does not exist\n")
        << name;
    EXPECT_TRUE(std::filesystem::is_symlink(board.Path() / name)) << name;
    EXPECT_EQ(board.Read(kLog), SampleBoardFile(kLog)) << name;
    EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte")) << name;
  }
}

// A FIFO is no file to read or to replace: the run ends with the access error, nothing waits.
TEST(ReplacementCases, AFifoIsNotARegularFile) {
  struct Case {
    std::string name;
    int line;
  };
  for (const Case& c : {Case{kLog, 0}, Case{"bulletin/CALLINFO.BBS", 0}}) {
    ScratchBoard board;
    const std::string log = board.Read(kLog);
    fs::remove(board.Path() / c.name);
    ASSERT_EQ(mkfifo((board.Path() / c.name).c_str(), 0644), 0);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 75) << c.name;
    EXPECT_EQ(board.Marked(run.Error),
              "tolvarek: <board>/" + c.name + ": cannot open: not a regular file\n");
    EXPECT_NE(run.Output.find("\r\nPath/File access error in line " + std::to_string(c.line) +
                              " of module TOLVAREK at address "),
              std::string::npos)
        << run.Output;
    if (c.name != kLog) {
      EXPECT_EQ(board.Read(kLog), log);
    }
  }
}

// A hard link of the archive is a history: the run replaces the archive as a new file, whether it
// moves the log or copies it, so the other name keeps the period it held.
TEST(ReplacementCases, AHardLinkOfTheArchiveKeepsThePeriodBefore) {
  std::string logWithANul = SampleBoardFile(kLog);
  logWithANul.insert(logWithANul.find("\r\n"), 1, '\0');
  for (const std::string& log : {SampleBoardFile(kLog), logWithANul}) {
    ScratchBoard board;
    board.Write(kLog, log);
    board.Write("work/CALLBACK.LOG", "the period before\r\n");
    fs::create_directory(board.Path() / "hist");
    fs::create_hard_link(board.Path() / "work/CALLBACK.LOG", board.Path() / "hist/period1.log");
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 0) << run.Error;
    EXPECT_EQ(board.Read("hist/period1.log"), "the period before\r\n");
    EXPECT_NE(board.Read("work/CALLBACK.LOG").find("Wendmore BBS"), std::string::npos);
    EXPECT_FALSE(board.Exists(kLog));
  }
}

// A date file, an archive or a bulletin that is a symbolic link stays one: the file it leads to is
// replaced whole, beside itself, under the hidden scratch name where its folder is none of the
// board's.
TEST(ReplacementCases, ALinkedFileIsReplacedWholeAndStaysALink) {
  ScratchBoard board;
  fs::create_directory(board.Path() / "kept");
  fs::rename(board.Path() / "tolvarek.dte", board.Path() / "kept/last-run");
  fs::create_symlink("kept/last-run", board.Path() / "tolvarek.dte");
  board.Write("kept/period.log", "the period before\r\n");
  fs::create_symlink("../kept/period.log", board.Path() / "work/CALLBACK.LOG");
  const ino_t dateBefore = IndexOf(board.Path() / "kept/last-run");
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_TRUE(fs::is_symlink(board.Path() / "tolvarek.dte"));
  EXPECT_TRUE(fs::is_symlink(board.Path() / "work/CALLBACK.LOG"));
  EXPECT_EQ(board.Read("kept/last-run").size(), 14u);
  EXPECT_EQ(board.Read("kept/period.log"), SampleBoardFile(kLog));
  EXPECT_NE(IndexOf(board.Path() / "kept/last-run"), dateBefore)
      << "replaced as a new file, not written in place";
  EXPECT_EQ(FilesUnder(board.Path() / "kept").size(), 2u) << "no scratch file is left";
}

// A log that could not be deleted once it is copied is refused before anything changes, so the
// archive of the period before is never lost to a run that then cannot finish.
TEST(ReplacementCases, AReadOnlyLogIsRefusedBeforeAnythingChanges) {
  ScratchBoard board;
  board.Write("work/CALLBACK.LOG", "the period before\r\n");
  fs::permissions(board.Path() / kLog, fs::perms::owner_read | fs::perms::group_read);
  const DirectoryFiles before = FilesUnder(board.Path());
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 75);
  EXPECT_EQ(board.Marked(run.Error),
            "tolvarek: <board>/work/CALLERS.LOG: the caller log has no write permission "
            "(read-only), so it could not be moved away once it is archived; nothing was "
            "changed\n");
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(FilesUnder(board.Path()), before);
}

// A symbolic link that leads round in a loop is no file: 75 wherever it stands.
TEST(ReplacementCases, ALoopOfLinksIsAnAccessError) {
  for (const std::string name : {"tolvarek.dte", "bulletin/CALLINFO.CLR"}) {
    ScratchBoard board;
    fs::remove(board.Path() / name);
    fs::create_symlink(fs::path(name).filename(), board.Path() / name);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 75) << name;
    EXPECT_NE(board.Marked(run.Error).find("<board>/" + name), std::string::npos) << run.Error;
    EXPECT_NE(run.Error.find("Too many levels of symbolic links"), std::string::npos) << run.Error;
    EXPECT_EQ(board.Read(kLog), SampleBoardFile(kLog)) << name;
  }
}

// A bulletin's access ACL (a node's user allowed to read it) is the new bulletin's too.
TEST(ReplacementCases, AnAccessAclIsKept) {
  if (!HaveProgram("setfacl") || !HaveProgram("getfacl"))
    GTEST_SKIP() << "install acl for setfacl and getfacl";
  ScratchBoard board;
  const std::string bulletin = (board.Path() / "bulletin/CALLINFO.CLR").string();
  board.Write("bulletin/CALLINFO.CLR", "the bulletin before");
  if (RunChild({"setfacl", "-m", "u:4321:r", bulletin}, "/").Status != 0)
    GTEST_SKIP() << "the scratch folder's file system takes no ACL";
  const std::string aclBefore = RunChild({"getfacl", "-c", bulletin}, "/").Output;
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  EXPECT_EQ(RunChild({"getfacl", "-c", bulletin}, "/").Output, aclBefore);
  EXPECT_NE(aclBefore.find("user:4321:r--"), std::string::npos) << aclBefore;
}

}  // namespace
}  // namespace tolvarek
