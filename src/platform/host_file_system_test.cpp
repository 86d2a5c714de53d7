// The host family's file system on a real host directory: the same rules on every host.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_failure.h"
#include "support/host_file_system_fixture.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

TEST_F(HostFileSystemTest, OneDriveAtItsRoot) {
  EXPECT_EQ(fileSystem_->CurrentDrive(), 'C');
  EXPECT_TRUE(fileSystem_->DriveExists('C'));
  EXPECT_FALSE(fileSystem_->DriveExists('D'));
  EXPECT_EQ(fileSystem_->CurrentDirectory('C'), "\\");
}

// The two files differ in contents, so each read also proves which folder was searched.
TEST_F(HostFileSystemTest, FindsHostNamesWhateverTheirCase) {
  PutOnBoard("callers.log", "root log");
  PutOnBoard("Work/Callers.Log", "work log");
  EXPECT_EQ(ReadWhole("C:\\CALLERS.LOG"), "root log");
  EXPECT_EQ(ReadWhole("C:\\WORK\\CALLERS.LOG"), "work log");
  EXPECT_EQ(ReadWhole("C:/WORK/CALLERS.LOG"), "work log");
  // Doubled and mixed separators leave empty components, which are skipped: only WORK and
  // CALLERS.LOG remain.
  EXPECT_EQ(ReadWhole("C:\\\\WORK\\/CALLERS.LOG"), "work log");
  EXPECT_EQ(ReadWhole("C:\\WORK.\\CALLERS.LOG"), "work log");  // a trailing dot is no part
}

// A DOS name has at most eight characters and a three-character extension. Longer host names must
// stay unseen, not be cut to fit: callersx.logfile must not answer to CALLERSX.LOG, nor
// toolongname.log to TOOLONGN.LOG.
TEST_F(HostFileSystemTest, NamesDosCannotHoldAreInvisible) {
  PutOnBoard("callersx.logfile");
  PutOnBoard("toolongname.log");
  PutOnBoard(".hidden");
  PutOnBoard("Work/.profile");
  PutOnBoard("a;b.txt");
  for (const char* name : {"C:\\CALLERSX.LOG", "C:\\TOOLONGN.LOG", "C:\\WORK\\PROFILE"}) {
    EXPECT_EQ(FailureOf([&] { fileSystem_->OpenExisting(name, DosAccess::Read); }),
              DosFailure::FileNotFound)
        << name;
  }
  // The root also holds the folder Work, so the empty list shows that directories are left out as
  // well.
  EXPECT_TRUE(fileSystem_->ListNormalFiles("C:\\").empty());
  EXPECT_TRUE(fileSystem_->ListNormalFiles("C:\\WORK\\").empty());
}

TEST_F(HostFileSystemTest, ListsNormalFilesOnly) {
  PutOnBoard("Work/callers.log");
  PutOnBoard("Work/CALLBACK.LOG");
  PutOnBoard("Work/Sub/inner.txt");
  PutOnBoard("Work/far too long.txt");
  // The name is a valid DOS name with an extension, so only its being a directory can keep it out
  // of the list.
  fs::create_directory(board_ / "Work" / "EMPTY.DIR");
  std::vector<std::string> names = fileSystem_->ListNormalFiles("C:\\WORK\\");
  // The host lists entries in no promised order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CALLBACK.LOG", "CALLERS.LOG"}));
}

// Each case names the DOS failure and the host cause expected with it, since one DosFailure can
// have several causes: PathNotFound stands for a missing directory and for a file used as one.
TEST_F(HostFileSystemTest, MissingFileMissingDirectoryAndOtherDrives) {
  PutOnBoard("Work/callers.log");
  struct Case {
    const char* what;
    std::function<void()> operation;
    DosFailure kind;
    HostCause cause;
  };
  DosFileSystem& c = *fileSystem_;
  using enum HostCause;
  // Where the path breaks decides the failure. A missing last component is FileNotFound, a missing
  // or unusable folder before it is PathNotFound, and a directory in a file's place is
  // AccessDenied. A name on another drive or without a drive counts as a missing directory, and a
  // wildcard as a file that is not there.
  const Case cases[] = {
      {"open missing file", [&] { c.OpenExisting("C:\\WORK\\NONE.LOG", DosAccess::Read); },
       DosFailure::FileNotFound, MissingFile},
      {"open in missing directory", [&] { c.OpenExisting("C:\\NODIR\\X.LOG", DosAccess::Read); },
       DosFailure::PathNotFound, MissingDirectory},
      {"create in missing directory", [&] { c.Create("C:\\NODIR\\X.LOG"); },
       DosFailure::PathNotFound, MissingDirectory},
      {"a file as directory", [&] { c.Create("C:\\WORK\\CALLERS.LOG\\X.LOG"); },
       DosFailure::PathNotFound, NotADirectory},
      {"open a directory", [&] { c.OpenExisting("C:\\WORK", DosAccess::Read); },
       DosFailure::AccessDenied, IsADirectory},
      {"create over a directory", [&] { c.Create("C:\\WORK"); }, DosFailure::AccessDenied,
       IsADirectory},
      {"remove missing file", [&] { c.Remove("C:\\WORK\\NONE.LOG"); }, DosFailure::FileNotFound,
       MissingFile},
      {"rename missing file", [&] { c.Rename("C:\\WORK\\NONE.LOG", "C:\\WORK\\X.LOG"); },
       DosFailure::FileNotFound, MissingFile},
      {"rename into missing directory",
       [&] { c.Rename("C:\\WORK\\CALLERS.LOG", "C:\\NODIR\\X.LOG"); }, DosFailure::PathNotFound,
       MissingDirectory},
      {"facts of missing file", [&] { c.FactsOf("C:\\NONE.LOG"); }, DosFailure::FileNotFound,
       MissingFile},
      {"commit missing directory", [&] { c.CommitDirectory("C:\\NODIR\\"); },
       DosFailure::PathNotFound, MissingDirectory},
      {"list missing directory", [&] { c.ListNormalFiles("C:\\NODIR\\"); },
       DosFailure::PathNotFound, MissingDirectory},
      {"other drive", [&] { c.OpenExisting("D:\\WORK\\CALLERS.LOG", DosAccess::Read); },
       DosFailure::PathNotFound, MissingDirectory},
      {"no drive", [&] { c.Create("\\WORK\\NEW.LOG"); }, DosFailure::PathNotFound,
       MissingDirectory},
      {"wildcard", [&] { c.Create("C:\\WORK\\*.LOG"); }, DosFailure::FileNotFound, MissingFile},
  };
  for (const Case& test : cases) {
    const DosFault fault = FaultOf(test.operation);
    EXPECT_EQ(fault.Kind(), test.kind) << test.what;
    EXPECT_EQ(fault.Cause(), ExpectedHostCause(test.cause)) << test.what;
  }
  // The failed creates and renames must have left nothing new at the root.
  EXPECT_EQ(HostNames(), std::vector<std::string>{"Work"});
}

// For the sysop's messages: the host names found, and the DOS names of what is not there.
TEST_F(HostFileSystemTest, HostPathsAreSpeltAsOnTheHost) {
  PutOnBoard("Work/callers.log");
  DosFileSystem& c = *fileSystem_;
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLERS.LOG"), ExpectedHostPath(root_, "Work/callers.log"));
  // No such file exists, so its last component keeps the DOS spelling while the folder found keeps
  // the host's.
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLBACK.LOG"), ExpectedHostPath(root_, "Work/CALLBACK.LOG"));
  // Once NODIR is not found, the rest stays as given: WORK is not matched with the Work at the
  // root.
  EXPECT_EQ(c.HostPathOf("C:\\NODIR\\WORK\\X.LOG"), ExpectedHostPath(root_, "NODIR/WORK/X.LOG"));
  // A file in a folder's place is still spelt as the host has it, and the part below it as given.
  EXPECT_EQ(c.HostPathOf("C:\\WORK\\CALLERS.LOG\\X.LOG"),
            ExpectedHostPath(root_, "Work/callers.log/X.LOG"));
  // A name on another drive has no host path, so it comes back unchanged.
  EXPECT_EQ(c.HostPathOf("D:\\WORK\\X.LOG"), "D:\\WORK\\X.LOG");
  const DosHandle handle = c.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  EXPECT_EQ(c.HostPathOfOpenFile(handle), ExpectedHostPath(root_, "Work/callers.log"));
  c.Close(handle);
}

// Each component loses one trailing dot, so ".." turns into "." and "." into an empty name, and
// neither is found. C:\WORK\..\..\OUTSIDE.TXT is thus looked up as WORK, ".", ".", OUTSIDE.TXT and
// stops at the first ".", with PathNotFound because a folder is missing.
TEST_F(HostFileSystemTest, NothingAboveTheRoot) {
  fs::create_directory(board_ / "WORK");
  for (const char* name :
       {"C:\\..\\OUTSIDE.TXT", "C:\\WORK\\..\\..\\OUTSIDE.TXT", "C:\\.\\..\\OUTSIDE.TXT"}) {
    EXPECT_EQ(FailureOf([&] { fileSystem_->OpenExisting(name, DosAccess::Read); }),
              DosFailure::PathNotFound)
        << name;
    EXPECT_EQ(FailureOf([&] { fileSystem_->Create(name); }), DosFailure::PathNotFound) << name;
  }
  // Here ".." is the last component, so it fails as a missing file and not as a missing folder.
  EXPECT_EQ(FailureOf([&] { fileSystem_->Create("C:\\WORK\\.."); }), DosFailure::FileNotFound);
  EXPECT_EQ(FailureOf([&] { fileSystem_->Remove("C:\\WORK\\.."); }), DosFailure::FileNotFound);
  // A file created outside the board's folder but within scratch_ would raise this count.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch_), fs::directory_iterator()), 2);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"WORK"});
}

// Tests run as root on Linux, who may write any file: what the host calls read-only must decide.
TEST_F(HostFileSystemTest, ReadOnlyFilesAreRefusedForWriting) {
  PutOnBoard("locked.txt", "keep me");
  PutOnBoard("other.txt", "other");
  MakeReadOnly("locked.txt");
  DosFileSystem& c = *fileSystem_;
  EXPECT_TRUE(c.FactsOf("C:\\LOCKED.TXT").ReadOnly);
  EXPECT_FALSE(c.FactsOf("C:\\OTHER.TXT").ReadOnly);
  EXPECT_EQ(FailureOf([&] { c.OpenExisting("C:\\LOCKED.TXT", DosAccess::Write); }),
            DosFailure::AccessDenied);
  // Checks the cause, since AccessDenied alone would not tell a read-only file from a directory.
  EXPECT_EQ(FaultOf([&] { c.Create("C:\\LOCKED.TXT"); }).Cause(),
            ExpectedHostCause(HostCause::ReadOnly));
  EXPECT_EQ(FailureOf([&] { c.Remove("C:\\LOCKED.TXT"); }), DosFailure::AccessDenied);
  // The source is writable here; it is the read-only target that must stop the rename.
  EXPECT_EQ(FailureOf([&] { c.Rename("C:\\OTHER.TXT", "C:\\LOCKED.TXT"); }),
            DosFailure::AccessDenied);
  // Both files must be whole after the refusals, so a refused rename may not remove its source or
  // its target.
  EXPECT_EQ(ReadWhole("C:\\LOCKED.TXT"), "keep me");
  EXPECT_EQ(OnBoard("other.txt"), "other");
}

// A new file takes the upper-case DOS name, while a file already there keeps its host spelling.
// Create does not empty an existing file, so its old contents must still stand after Close.
TEST_F(HostFileSystemTest, CreateMakesUpperCaseNamesAndKeepsOldContents) {
  PutOnBoard("old.bbs", "old contents");
  const DosHandle created = fileSystem_->Create("C:\\NEW.CLR");
  const DosHandle existing = fileSystem_->Create("C:\\OLD.BBS");
  fileSystem_->Close(created);
  fileSystem_->Close(existing);
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"NEW.CLR", "old.bbs"}));
  EXPECT_EQ(OnBoard("old.bbs"), "old contents");
}

// Code page 437 on drive C:, the host's own characters on the host (UTF-8 or UTF-16).
TEST_F(HostFileSystemTest, CodePage437NamesAreTheHostsCharacters) {
  PutOnBoard(u8"M\u00fcller.txt", "small u umlaut");
  // In code page 437 the byte 9A is the capital U umlaut and 81 the small one. Upper-casing covers
  // only a to z, so the two names stay different and Create makes a second file. The L after each
  // escape is no hex digit and so ends it.
  const DosHandle handle = fileSystem_->Create("C:\\M\x9aLLER.LOG");
  fileSystem_->Close(handle);
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"M\u00dcLLER.LOG", "M\u00fcller.txt"}));
  EXPECT_EQ(ReadWhole("C:\\M\x81LLER.TXT"), "small u umlaut");
  std::vector<std::string> names = fileSystem_->ListNormalFiles("C:\\");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"M\x81LLER.TXT", "M\x9aLLER.LOG"}));
}

// Two handles on one file are open together, one to write and one to read, so each change must be
// seen through the other without closing. The second write turns the text into "hello WORLD", and
// eight bytes from offset 3 are "lo WORLD".
TEST_F(HostFileSystemTest, WritesReadsTruncatesAndCommits) {
  const DosHandle out = fileSystem_->Create("C:\\DATA.TXT");
  EXPECT_EQ(fileSystem_->WriteAt(out, 0, std::string_view("hello world")), 11u);
  EXPECT_EQ(fileSystem_->WriteAt(out, 6, std::string_view("WORLD")), 5u);
  fileSystem_->Commit(out);

  const DosHandle in = fileSystem_->OpenExisting("C:\\DATA.TXT", DosAccess::Read);
  // The length of the string sets how many bytes ReadAt may return.
  std::string bytes(8, '\0');
  ASSERT_EQ(fileSystem_->ReadAt(in, 3, bytes), 8u);
  EXPECT_EQ(bytes, "lo WORLD");
  // Offset 11 is the end of the 11 bytes, where a read returns 0 instead of failing.
  EXPECT_EQ(fileSystem_->ReadAt(in, 11, bytes), 0u);

  fileSystem_->Truncate(out);
  // The reading handle was opened before the file was emptied and must find no bytes left.
  EXPECT_EQ(fileSystem_->ReadAt(in, 0, bytes), 0u);
  EXPECT_EQ(fileSystem_->WriteAt(out, 0, std::string_view("new")), 3u);
  fileSystem_->Close(out);
  fileSystem_->Close(in);
  EXPECT_EQ(OnBoard("DATA.TXT"), "new");
}

// A caller log may outgrow 4 GiB, and so may its archive, on 32-bit processors too: offsets
// past 2 GiB and 4 GiB reach the bytes there. (The file is sparse: the gap takes no disk.)
TEST_F(HostFileSystemTest, OffsetsBeyondFourGiBReachTheirBytes) {
  // Cut to 32 bits this offset would be 2 GiB and 5 bytes, and the 4 GiB used below would be 0, so
  // an offset narrowed on the way reaches the wrong bytes and the checks fail.
  constexpr std::uint64_t kFar = (std::uint64_t{3} << 31) + 5;  // 6 GiB and 5 bytes
  const DosHandle out = fileSystem_->Create("C:\\BIG.LOG");
  EXPECT_EQ(fileSystem_->WriteAt(out, kFar, std::string_view("far end")), 7u);
  // Written second and below the end, so the size stays kFar + 7.
  EXPECT_EQ(fileSystem_->WriteAt(out, std::uint64_t{1} << 32, std::string_view("4G")), 2u);
  fileSystem_->Close(out);
  EXPECT_EQ(std::filesystem::file_size(board_ / "BIG.LOG"), kFar + 7);

  const DosHandle in = fileSystem_->OpenExisting("C:\\BIG.LOG", DosAccess::Read);
  std::string bytes(7, '\0');
  ASSERT_EQ(fileSystem_->ReadAt(in, kFar, bytes), 7u);
  EXPECT_EQ(bytes, "far end");
  // Starts one byte before 4 GiB, so the read crosses the boundary: one zero byte of the gap, the
  // two written, then four more zeros.
  ASSERT_EQ(fileSystem_->ReadAt(in, (std::uint64_t{1} << 32) - 1, bytes), 7u);
  EXPECT_EQ(bytes, std::string(1, '\0') + "4G" + std::string(4, '\0'));
  EXPECT_EQ(fileSystem_->ReadAt(in, kFar + 7, bytes), 0u);
  fileSystem_->Close(in);
}

// Any use of a closed handle, a second Close included, is refused with GeneralFailure. The
// in-memory FakeFileSystem throws a logic_error there instead.
TEST_F(HostFileSystemTest, AClosedHandleIsGone) {
  const DosHandle handle = fileSystem_->Create("C:\\DATA.TXT");
  fileSystem_->Close(handle);
  std::string bytes(4, '\0');
  EXPECT_EQ(FailureOf([&] { fileSystem_->ReadAt(handle, 0, bytes); }), DosFailure::GeneralFailure);
  EXPECT_EQ(FailureOf([&] { fileSystem_->Commit(handle); }), DosFailure::GeneralFailure);
  EXPECT_EQ(FailureOf([&] { fileSystem_->Close(handle); }), DosFailure::GeneralFailure);
}

TEST_F(HostFileSystemTest, FactsTellWhichFileANameReachesAndHowManyNamesItHas) {
  PutOnBoard("Work/callers.log", "calls");
  // An hour back, so that a write now is seen however coarse the clock of the file system.
  fs::last_write_time(board_ / "Work/callers.log",
                      fs::last_write_time(board_ / "Work/callers.log") - std::chrono::hours(1));
  // A hard link is a second name for the same file, so both names must report one identity and two
  // links, and neither counts as reached through a link.
  fs::create_hard_link(board_ / "Work/callers.log", board_ / "Work/second.log");
  fs::create_directory(board_ / "Work/old");
  const DosFileFacts log = fileSystem_->FactsOf("C:\\WORK\\CALLERS.LOG");
  const DosFileFacts second = fileSystem_->FactsOf("C:\\WORK\\SECOND.LOG");
  EXPECT_EQ(log.Size, 5u);
  EXPECT_EQ(log.Links, 2u);
  EXPECT_EQ(log.Kind, DosEntryKind::NormalFile);
  EXPECT_FALSE(log.ThroughLink);
  EXPECT_FALSE(second.ThroughLink);
  EXPECT_EQ(second.Identity, log.Identity);
  EXPECT_EQ(fileSystem_->FactsOf("C:\\WORK\\OLD").Kind, DosEntryKind::Directory);

  const DosHandle handle = fileSystem_->OpenExisting("C:\\WORK\\SECOND.LOG", DosAccess::Write);
  // Facts asked by handle must name the same file as facts asked by name.
  EXPECT_EQ(fileSystem_->FactsOf(handle).Identity, log.Identity);
  // Offset 5 is the end of "calls", so these five bytes bring the size to 10.
  EXPECT_EQ(fileSystem_->WriteAt(handle, 5, std::string_view(" more")), 5u);
  // Taken while the handle is open, so the new size and time must show before Close.
  const DosFileFacts grown = fileSystem_->FactsOf(handle);
  fileSystem_->Close(handle);
  EXPECT_EQ(grown.Size, 10u);
  EXPECT_NE(grown.LastWritten, log.LastWritten);
  EXPECT_NE(fileSystem_->FactsOf("C:\\WORK\\OLD").Identity, log.Identity);
  // Nothing is compared here: the call passes if it does not throw.
  fileSystem_->CommitDirectory("C:\\WORK\\");
}

// The DOS names given must reach the host's own spellings. Renaming over an existing file replaces
// its contents but keeps the spelling already there, so the new calls are found under
// Callback.Log.
TEST_F(HostFileSystemTest, RemoveAndRenameUnderTheHostNamesFound) {
  PutOnBoard("Work/callers.log", "new calls");
  PutOnBoard("Work/Callback.Log", "old calls");
  PutOnBoard("Work/stale.tmp");
  fileSystem_->Rename("C:\\WORK\\CALLERS.LOG", "C:\\WORK\\CALLBACK.LOG");
  fileSystem_->Remove("C:\\WORK\\STALE.TMP");
  EXPECT_EQ(fileSystem_->ListNormalFiles("C:\\WORK\\"), std::vector<std::string>{"CALLBACK.LOG"});
  EXPECT_EQ(OnBoard("Work/Callback.Log"), "new calls");
  // No file has this name yet, so the host name is the DOS name as given. The move also crosses
  // from one folder to another.
  fileSystem_->Rename("C:\\WORK\\CALLBACK.LOG", "C:\\CALLERS.OLD");
  EXPECT_EQ(OnBoard("CALLERS.OLD"), "new calls");
}

// A second file system on the same folder stands for a second program: the host keeps their locks
// apart as it keeps two processes' apart.
TEST_F(HostFileSystemTest, TheLockIsTakenOnceAndGoesWithItsHolder) {
  PutOnBoard("Work/callers.log", "calls");
  const std::string lock = "C:\\WORK\\TOLVAREK.LCK";
  // Asking about the lock must not create its file.
  EXPECT_FALSE(fileSystem_->LockHeld(lock));
  EXPECT_FALSE(fs::exists(board_ / "Work/TOLVAREK.LCK"));
  EXPECT_TRUE(fileSystem_->TakeLock(lock));
  EXPECT_EQ(OnBoard("Work/TOLVAREK.LCK"), "");
  const std::unique_ptr<DosFileSystem> second = OpenHostFileSystem(root_);
  EXPECT_TRUE(second->LockHeld(lock));
  // A refused attempt must leave the first holder's lock in place, which the next check confirms.
  // The holder itself sees its lock as held too.
  EXPECT_FALSE(second->TakeLock(lock));
  EXPECT_TRUE(fileSystem_->LockHeld(lock));
  // Destroying the file system is what gives up the lock; no call to release it is made.
  fileSystem_.reset();
  EXPECT_FALSE(second->LockHeld(lock));
  EXPECT_TRUE(second->TakeLock(lock));
  // The file outlives the lock, so its presence alone does not mean that the lock is held.
  EXPECT_TRUE(fs::exists(board_ / "Work/TOLVAREK.LCK"));
}

// The lock file found under any case is the lock, read-only or not, and it is never written.
TEST_F(HostFileSystemTest, TheLockFileIsFoundWhateverItsCaseAndNeverWritten) {
  PutOnBoard("Work/tolvarek.lck", "the sysop's note");
  MakeReadOnly("Work/tolvarek.lck");
  EXPECT_TRUE(fileSystem_->TakeLock("C:\\WORK\\TOLVAREK.LCK"));
  // A file system made only for this question, since it must see the lock as another program
  // would.
  EXPECT_TRUE(OpenHostFileSystem(root_)->LockHeld("C:\\WORK\\TOLVAREK.LCK"));
  EXPECT_EQ(OnBoard("Work/tolvarek.lck"), "the sysop's note");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(board_ / "Work"))
    names.push_back(Utf8Path(entry.path().filename()));
  // A single entry shows that no second, upper-case lock file was made beside the one found.
  EXPECT_EQ(names, std::vector<std::string>{"tolvarek.lck"});
}

TEST_F(HostFileSystemTest, NoLockInAMissingFolderOrOnADirectory) {
  // Makes a directory with the lock's own name, so that taking the lock and asking about it must
  // both be refused.
  fs::create_directories(board_ / "Work/TOLVAREK.LCK");
  EXPECT_EQ(FailureOf([&] { fileSystem_->TakeLock("C:\\NOWHERE\\TOLVAREK.LCK"); }),
            DosFailure::PathNotFound);
  EXPECT_EQ(FailureOf([&] { fileSystem_->TakeLock("C:\\WORK\\TOLVAREK.LCK"); }),
            DosFailure::AccessDenied);
  EXPECT_EQ(FailureOf([&] { fileSystem_->LockHeld("C:\\WORK\\TOLVAREK.LCK"); }),
            DosFailure::AccessDenied);
  // The refused attempt must not have created the missing folder.
  EXPECT_FALSE(fs::exists(board_ / "NOWHERE"));
}

}  // namespace
}  // namespace tolvarek
