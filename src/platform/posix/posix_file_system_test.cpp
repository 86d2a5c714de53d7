/*
 * Runs PosixFileSystem against real files in a scratch directory and compares what DOS names reach
 * with what lies on the host. Tests put host files under the board folder with std::filesystem,
 * act on them through full DOS names, then look at the result from the host side or through the
 * file system again. Expected refusals run as lambdas through FaultOf or FailureOf, which turn the
 * thrown DosFault into a value to compare. The fixture is built anew for each test, so no test
 * sees another's files.
 */
#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/dos_failure.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

// mkdtemp writes the unique suffix over the X's in the string's own buffer, so name already holds
// the finished path when it is returned.
fs::path MakeScratchDirectory() {
  std::string name = (fs::temp_directory_path() / "tolvarek-hostfs-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return name;
}

// Drive C: on the folder "board" of a scratch directory, whose parent holds a file of its own that
// no DOS name may reach.
class HostFileSystemTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so fileSystem_ gets its root before the board
  // directory is there. That works because its constructor only stores the path and looks names up
  // when it is called.
  HostFileSystemTest() {
    fs::create_directory(board_);
    Put(scratch_ / "outside.txt", "not on drive C:");
  }
  // fileSystem_ is destroyed after this body, so a descriptor that a failed test left open is
  // closed after its file is gone, which POSIX permits.
  ~HostFileSystemTest() override { fs::remove_all(scratch_); }

  // Parents are created in the case given, so "Work/callers.log" makes a mixed-case directory for
  // the lookups to find. The temporary stream closes at the end of its statement, so the contents
  // are in the file when Put returns.
  static void Put(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
  }
  void PutOnBoard(const fs::path& relative, std::string_view contents = "") {
    Put(board_ / relative, contents);
  }
  // Reads past the code under test, by the exact host name. file_size throws when that name is not
  // there, so a wrongly spelt or missing file fails the test instead of passing as empty.
  std::string OnBoard(const fs::path& relative) const {
    const fs::path path = board_ / relative;
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  // Replaces the whole permission set, which leaves no write bit for owner, group or others. One
  // remaining write bit would make the file writable to PosixFileSystem.
  void MakeReadOnly(const fs::path& relative) const {
    fs::permissions(board_ / relative,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  std::string ReadWhole(const std::string& fullName) {
    const DosHandle handle = fileSystem_.OpenExisting(fullName, DosAccess::Read);
    std::string bytes(256, '\0');
    // The argument is evaluated first, so ReadAt sees the full 256 bytes of room, and the string
    // is then cut to the count read: 8 for "root log". Longer contents would be cut at 256.
    bytes.resize(fileSystem_.ReadAt(handle, 0, bytes));
    fileSystem_.Close(handle);
    return bytes;
  }
  // Looks only at the top level of the board. Directory order is not fixed, hence the sort; it
  // goes by bytes, so upper-case "NEW.CLR" comes before "old.bbs".
  std::vector<std::string> HostNames() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(board_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these three members matters: each is initialised from the one before it.
  const fs::path scratch_ = MakeScratchDirectory();
  const fs::path board_ = scratch_ / "board";
  PosixFileSystem fileSystem_{board_.string()};
};

DosFault FaultOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const DosFault& fault) {
    return fault;
  }
  // Marks the test as failed when nothing was thrown. The value returned below cannot do that
  // alone, since a test that expects GeneralFailure would match it.
  ADD_FAILURE() << "no failure";
  return DosFault(DosFailure::GeneralFailure);
}

DosFailure FailureOf(const std::function<void()>& operation) {
  return FaultOf(operation).Kind();
}

TEST_F(HostFileSystemTest, OneDriveAtItsRoot) {
  EXPECT_EQ(fileSystem_.CurrentDrive(), 'C');
  EXPECT_TRUE(fileSystem_.DriveExists('C'));
  EXPECT_FALSE(fileSystem_.DriveExists('D'));
  EXPECT_EQ(fileSystem_.CurrentDirectory('C'), "\\");
}

TEST_F(HostFileSystemTest, FindsHostNamesWhateverTheirCase) {
  PutOnBoard("callers.log", "root log");
  PutOnBoard("Work/Callers.Log", "work log");
  EXPECT_EQ(ReadWhole("C:\\CALLERS.LOG"), "root log");
  EXPECT_EQ(ReadWhole("C:\\WORK\\CALLERS.LOG"), "work log");
  EXPECT_EQ(ReadWhole("C:/WORK/CALLERS.LOG"), "work log");
  // Doubled and mixed separators must not count as extra, empty directories.
  EXPECT_EQ(ReadWhole("C:\\\\WORK\\/CALLERS.LOG"), "work log");
  EXPECT_EQ(ReadWhole("C:\\WORK.\\CALLERS.LOG"), "work log");  // a trailing dot is no part
}

// Three host names share one DOS name, so the choice must not hang on the order in which the host
// lists them. The all-upper-case name wins; once it is gone, "Note.txt" wins over "note.txt". The
// listing gives the shared name once.
TEST_F(HostFileSystemTest, OneOfTwoHostNamesForTheSameDosName) {
  PutOnBoard("note.txt", "lower");
  PutOnBoard("Note.txt", "mixed");
  PutOnBoard("NOTE.TXT", "exact");
  EXPECT_EQ(ReadWhole("C:\\NOTE.TXT"), "exact");
  EXPECT_EQ(fileSystem_.ListNormalFiles("C:\\"), std::vector<std::string>{"NOTE.TXT"});
  fs::remove(board_ / "NOTE.TXT");
  EXPECT_EQ(ReadWhole("C:\\NOTE.TXT"), "mixed");
}

TEST_F(HostFileSystemTest, NamesDosCannotHoldAreInvisible) {
  PutOnBoard("callersx.logfile");
  PutOnBoard("toolongname.log");
  PutOnBoard(".hidden");
  PutOnBoard("Work/.profile");
  PutOnBoard("a;b.txt");
  // These are the names that shortening or dropping a dot would make: CALLERSX.LOG from
  // callersx.logfile, TOOLONGN.LOG from toolongname.log, PROFILE from .profile. Such host files
  // must stay out of reach, not turn up under an altered name.
  for (const char* name : {"C:\\CALLERSX.LOG", "C:\\TOOLONGN.LOG", "C:\\WORK\\PROFILE"}) {
    EXPECT_EQ(FailureOf([&] { fileSystem_.OpenExisting(name, DosAccess::Read); }),
              DosFailure::FileNotFound)
        << name;
  }
  EXPECT_TRUE(fileSystem_.ListNormalFiles("C:\\").empty());
  EXPECT_TRUE(fileSystem_.ListNormalFiles("C:\\WORK\\").empty());
}

TEST_F(HostFileSystemTest, ListsNormalFilesOnly) {
  PutOnBoard("Work/callers.log");
  PutOnBoard("Work/CALLBACK.LOG");
  PutOnBoard("Work/Sub/inner.txt");
  PutOnBoard("Work/far too long.txt");
  // A directory whose name DOS could hold, so only its type keeps it out of the listing.
  fs::create_directory(board_ / "Work" / "EMPTY.DIR");
  std::vector<std::string> names = fileSystem_.ListNormalFiles("C:\\WORK\\");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CALLBACK.LOG", "CALLERS.LOG"}));
}

TEST_F(HostFileSystemTest, MissingFileMissingDirectoryAndOtherDrives) {
  PutOnBoard("Work/callers.log");
  struct Case {
    const char* what;
    std::function<void()> operation;
    DosFailure kind;
    // The host's text for ENOENT, which most cases share; the others name their own.
    std::string_view cause = "No such file or directory";
  };
  PosixFileSystem& c = fileSystem_;
  // The kind depends on which part of the name fails. Find resolves the directories first, so a
  // bad one gives PathNotFound; only then does it judge the last component, so a missing file or a
  // wildcard there gives FileNotFound. A directory found in the file's place gives AccessDenied.
  const Case cases[] = {
      {"open missing file", [&] { c.OpenExisting("C:\\WORK\\NONE.LOG", DosAccess::Read); },
       DosFailure::FileNotFound},
      {"open in missing directory", [&] { c.OpenExisting("C:\\NODIR\\X.LOG", DosAccess::Read); },
       DosFailure::PathNotFound},
      {"create in missing directory", [&] { c.Create("C:\\NODIR\\X.LOG"); },
       DosFailure::PathNotFound},
      {"a file as directory", [&] { c.Create("C:\\WORK\\CALLERS.LOG\\X.LOG"); },
       DosFailure::PathNotFound, "Not a directory"},
      {"open a directory", [&] { c.OpenExisting("C:\\WORK", DosAccess::Read); },
       DosFailure::AccessDenied, "Is a directory"},
      {"create over a directory", [&] { c.Create("C:\\WORK"); }, DosFailure::AccessDenied,
       "Is a directory"},
      {"remove missing file", [&] { c.Remove("C:\\WORK\\NONE.LOG"); }, DosFailure::FileNotFound},
      {"rename missing file", [&] { c.Rename("C:\\WORK\\NONE.LOG", "C:\\WORK\\X.LOG"); },
       DosFailure::FileNotFound},
      {"rename into missing directory",
       [&] { c.Rename("C:\\WORK\\CALLERS.LOG", "C:\\NODIR\\X.LOG"); }, DosFailure::PathNotFound},
      {"facts of missing file", [&] { c.FactsOf("C:\\NONE.LOG"); }, DosFailure::FileNotFound},
      {"commit missing directory", [&] { c.CommitDirectory("C:\\NODIR\\"); },
       DosFailure::PathNotFound},
      {"list missing directory", [&] { c.ListNormalFiles("C:\\NODIR\\"); },
       DosFailure::PathNotFound},
      {"other drive", [&] { c.OpenExisting("D:\\WORK\\CALLERS.LOG", DosAccess::Read); },
       DosFailure::PathNotFound},
      {"no drive", [&] { c.Create("\\WORK\\NEW.LOG"); }, DosFailure::PathNotFound},
      {"wildcard", [&] { c.Create("C:\\WORK\\*.LOG"); }, DosFailure::FileNotFound},
  };
  for (const Case& test : cases) {
    const DosFault fault = FaultOf(test.operation);
    EXPECT_EQ(fault.Kind(), test.kind) << test.what;
    EXPECT_EQ(fault.Cause(), test.cause) << test.what;
  }
  // The refused Create calls must leave no new entry at the top of the board.
  EXPECT_EQ(HostNames(), std::vector<std::string>{"Work"});
}

// For the sysop's messages: the host names found, and the DOS names of what is not there.
TEST_F(HostFileSystemTest, HostPathsAreSpeltAsOnTheHost) {
  PutOnBoard("Work/callers.log");
  PosixFileSystem& c = fileSystem_;
  const std::string board = board_.string();
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLERS.LOG"), board + "/Work/callers.log");
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLBACK.LOG"), board + "/Work/CALLBACK.LOG");
  // Lookup stops at NODIR, so the WORK below it keeps its DOS spelling although the board has a
  // "Work".
  EXPECT_EQ(c.HostPathOf("C:\\NODIR\\WORK\\X.LOG"), board + "/NODIR/WORK/X.LOG");
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLERS.LOG\\X.LOG"), board + "/Work/callers.log/X.LOG");
  // No host path exists for another drive, so the name itself comes back.
  EXPECT_EQ(c.HostPathOf("D:\\WORK\\X.LOG"), "D:\\WORK\\X.LOG");
  const DosHandle handle = c.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  EXPECT_EQ(c.HostPathOfOpenFile(handle), board + "/Work/callers.log");
  c.Close(handle);
}

TEST_F(HostFileSystemTest, NothingAboveTheRoot) {
  fs::create_directory(board_ / "WORK");
  for (const char* name :
       {"C:\\..\\OUTSIDE.TXT", "C:\\WORK\\..\\..\\OUTSIDE.TXT", "C:\\.\\..\\OUTSIDE.TXT"}) {
    EXPECT_EQ(FailureOf([&] { fileSystem_.OpenExisting(name, DosAccess::Read); }),
              DosFailure::PathNotFound)
        << name;
    EXPECT_EQ(FailureOf([&] { fileSystem_.Create(name); }), DosFailure::PathNotFound) << name;
  }
  // As the last component ".." is refused as a file name, hence FileNotFound; as a directory,
  // above, it is a path that is not found.
  EXPECT_EQ(FailureOf([&] { fileSystem_.Create("C:\\WORK\\.."); }), DosFailure::FileNotFound);
  EXPECT_EQ(FailureOf([&] { fileSystem_.Remove("C:\\WORK\\.."); }), DosFailure::FileNotFound);
  // Still just the board folder and outside.txt: no Create got through to the parent.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_), fs::directory_iterator()), 2);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"WORK"});
}

// Tests run as root here, who may write any file: the write bits alone must decide.
TEST_F(HostFileSystemTest, ReadOnlyFilesAreRefusedForWriting) {
  PutOnBoard("locked.txt", "keep me");
  PutOnBoard("other.txt", "other");
  MakeReadOnly("locked.txt");
  PosixFileSystem& c = fileSystem_;
  EXPECT_TRUE(c.FactsOf("C:\\LOCKED.TXT").ReadOnly);
  EXPECT_FALSE(c.FactsOf("C:\\OTHER.TXT").ReadOnly);
  EXPECT_EQ(FailureOf([&] { c.OpenExisting("C:\\LOCKED.TXT", DosAccess::Write); }),
            DosFailure::AccessDenied);
  EXPECT_EQ(FaultOf([&] { c.Create("C:\\LOCKED.TXT"); }).Cause(),
            "the file has no write permission (read-only)");
  EXPECT_EQ(FailureOf([&] { c.Remove("C:\\LOCKED.TXT"); }), DosFailure::AccessDenied);
  // The host's rename asks the directory, not the target file, so without the check of the
  // target's write bits it would replace the locked file.
  EXPECT_EQ(FailureOf([&] { c.Rename("C:\\OTHER.TXT", "C:\\LOCKED.TXT"); }),
            DosFailure::AccessDenied);
  EXPECT_EQ(ReadWhole("C:\\LOCKED.TXT"), "keep me");
  EXPECT_EQ(OnBoard("other.txt"), "other");
}

// Create opens without truncating, so an existing file keeps both its contents and its host
// spelling, while a new one gets the upper-case DOS name.
TEST_F(HostFileSystemTest, CreateMakesUpperCaseNamesAndKeepsOldContents) {
  PutOnBoard("old.bbs", "old contents");
  const DosHandle created = fileSystem_.Create("C:\\NEW.CLR");
  const DosHandle existing = fileSystem_.Create("C:\\OLD.BBS");
  fileSystem_.Close(created);
  fileSystem_.Close(existing);
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"NEW.CLR", "old.bbs"}));
  EXPECT_EQ(OnBoard("old.bbs"), "old contents");
}

// In code page 437 the byte 0x81 is the small u umlaut and 0x9a the capital one. Lookup ignores
// case for a to z only, so the DOS name must carry the matching umlaut byte. In UTF-8 the capital
// also sorts first, 0xC3 0x9C before 0xC3 0xBC.
TEST_F(HostFileSystemTest, CodePage437NamesAreUtf8OnTheHost) {
  PutOnBoard("M\u00fcller.txt", "small u umlaut");
  const DosHandle handle = fileSystem_.Create("C:\\M\x9aLLER.LOG");
  fileSystem_.Close(handle);
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"M\u00dcLLER.LOG", "M\u00fcller.txt"}));
  EXPECT_EQ(ReadWhole("C:\\M\x81LLER.TXT"), "small u umlaut");
  std::vector<std::string> names = fileSystem_.ListNormalFiles("C:\\");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"M\x81LLER.TXT", "M\x9aLLER.LOG"}));
}

TEST_F(HostFileSystemTest, WritesReadsTruncatesAndCommits) {
  const DosHandle out = fileSystem_.Create("C:\\DATA.TXT");
  EXPECT_EQ(fileSystem_.WriteAt(out, 0, std::string_view("hello world")), 11u);
  // Overwrites bytes 6 to 10, making "hello WORLD"; the 8 bytes from offset 3 are then "lo WORLD".
  EXPECT_EQ(fileSystem_.WriteAt(out, 6, std::string_view("WORLD")), 5u);
  fileSystem_.Commit(out);

  const DosHandle in = fileSystem_.OpenExisting("C:\\DATA.TXT", DosAccess::Read);
  std::string bytes(8, '\0');
  ASSERT_EQ(fileSystem_.ReadAt(in, 3, bytes), 8u);
  EXPECT_EQ(bytes, "lo WORLD");
  // Offset 11 is the end of the file: a count of 0, not a failure.
  EXPECT_EQ(fileSystem_.ReadAt(in, 11, bytes), 0u);

  // Cuts the file through one handle, and the other handle sees it empty at once because both
  // reach the same file.
  fileSystem_.Truncate(out);
  EXPECT_EQ(fileSystem_.ReadAt(in, 0, bytes), 0u);
  EXPECT_EQ(fileSystem_.WriteAt(out, 0, std::string_view("new")), 3u);
  fileSystem_.Close(out);
  fileSystem_.Close(in);
  EXPECT_EQ(OnBoard("DATA.TXT"), "new");
}

// Close takes the handle out of the table of open files, so later calls are refused before they
// reach the host. This matters because the host may give the same descriptor number to another
// file.
TEST_F(HostFileSystemTest, AClosedHandleIsGone) {
  const DosHandle handle = fileSystem_.Create("C:\\DATA.TXT");
  fileSystem_.Close(handle);
  std::string bytes(4, '\0');
  EXPECT_EQ(FailureOf([&] { fileSystem_.ReadAt(handle, 0, bytes); }), DosFailure::GeneralFailure);
  EXPECT_EQ(FailureOf([&] { fileSystem_.Commit(handle); }), DosFailure::GeneralFailure);
  EXPECT_EQ(FailureOf([&] { fileSystem_.Close(handle); }), DosFailure::GeneralFailure);
}

TEST_F(HostFileSystemTest, FactsTellWhichFileANameReachesAndHowManyNamesItHas) {
  PutOnBoard("Work/callers.log", "calls");
  // An hour back, so that a write now is seen however coarse the clock of the file system.
  fs::last_write_time(board_ / "Work/callers.log",
                      fs::last_write_time(board_ / "Work/callers.log") - std::chrono::hours(1));
  fs::create_hard_link(board_ / "Work/callers.log", board_ / "Work/second.log");
  // The link's target is relative to its own directory, Work. A symbolic link adds nothing to the
  // link count, so the count below stays at 2, for callers.log and second.log.
  fs::create_symlink("callers.log", board_ / "Work/linked.log");
  fs::create_directory(board_ / "Work/old");
  const DosFileFacts log = fileSystem_.FactsOf("C:\\WORK\\CALLERS.LOG");
  const DosFileFacts second = fileSystem_.FactsOf("C:\\WORK\\SECOND.LOG");
  const DosFileFacts linked = fileSystem_.FactsOf("C:\\WORK\\LINKED.LOG");
  EXPECT_EQ(log.Size, 5u);
  EXPECT_EQ(log.Links, 2u);
  EXPECT_TRUE(log.NormalFile);
  EXPECT_FALSE(log.ThroughLink);
  EXPECT_FALSE(second.ThroughLink);
  EXPECT_TRUE(linked.ThroughLink);
  // Identity is device and inode of the file reached, so a hard link and a symbolic link both
  // match the original.
  EXPECT_TRUE(second.Identity == log.Identity && linked.Identity == log.Identity);
  EXPECT_FALSE(fileSystem_.FactsOf("C:\\WORK\\OLD").NormalFile);

  const DosHandle handle = fileSystem_.OpenExisting("C:\\WORK\\SECOND.LOG", DosAccess::Write);
  EXPECT_EQ(fileSystem_.FactsOf(handle).Identity, log.Identity);
  // Written at offset 5, the old end of "calls", so the size grows from 5 to 10.
  EXPECT_EQ(fileSystem_.WriteAt(handle, 5, std::string_view(" more")), 5u);
  const DosFileFacts grown = fileSystem_.FactsOf(handle);
  fileSystem_.Close(handle);
  EXPECT_EQ(grown.Size, 10u);
  EXPECT_NE(grown.LastWritten, log.LastWritten);
  EXPECT_NE(fileSystem_.FactsOf("C:\\WORK\\OLD").Identity, log.Identity);
  fileSystem_.CommitDirectory("C:\\WORK\\");
}

TEST_F(HostFileSystemTest, RemoveAndRenameUnderTheHostNamesFound) {
  PutOnBoard("Work/callers.log", "new calls");
  PutOnBoard("Work/Callback.Log", "old calls");
  PutOnBoard("Work/stale.tmp");
  // The target exists as "Callback.Log", so the new contents must land under that spelling, with
  // no second CALLBACK.LOG beside it.
  fileSystem_.Rename("C:\\WORK\\CALLERS.LOG", "C:\\WORK\\CALLBACK.LOG");
  fileSystem_.Remove("C:\\WORK\\STALE.TMP");
  EXPECT_EQ(fileSystem_.ListNormalFiles("C:\\WORK\\"), std::vector<std::string>{"CALLBACK.LOG"});
  EXPECT_EQ(OnBoard("Work/Callback.Log"), "new calls");
  // Nothing at the root has this name, so the moved file takes the DOS spelling, CALLERS.OLD.
  fileSystem_.Rename("C:\\WORK\\CALLBACK.LOG", "C:\\CALLERS.OLD");
  EXPECT_EQ(OnBoard("CALLERS.OLD"), "new calls");
}

}  // namespace
}  // namespace tolvarek
