/*
 * Checks the in-memory DOS disk that stands in for a real one, through its calls by path, by
 * handle and by lock. Each test starts from a fresh fixture disk with two files in C:\WORK, one of
 * them read-only, and a directory without files. The tests act on that disk, then compare names,
 * contents, open handles or the operation log with what DOS rules call for. Planned failures are
 * addressed by operation number, so a test takes OperationCount() + 1 just before the call that is
 * to fail.
 */
#include "doubles/fake_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tolvarek {
namespace {

// The span borrows the text, which must outlive it; string literals do. The terminating NUL is
// left out, so Bytes("s") is one byte.
std::span<const char> Bytes(std::string_view text) {
  return {text.data(), text.size()};
}

// Reads from offset 0 and shrinks the buffer to the count ReadAt returns. At most 100 bytes come
// back, enough for the short contents used here.
std::string ReadAll(FakeFileSystem& disk, DosHandle handle) {
  std::string into(100, '\0');
  into.resize(disk.ReadAt(handle, 0, into));
  return into;
}

class FakeFileSystemTest : public testing::Test {
 protected:
  // The third argument makes LOCKED.TXT read-only, which the AccessDenied cases depend on. Adding
  // C:\EMPTY\SUB must also bring C:\EMPTY into being, since tests list it and rename into it.
  FakeFileSystemTest() {
    disk.AddFile("C:\\WORK\\CALLERS.LOG", "caller");
    disk.AddFile("C:\\WORK\\LOCKED.TXT", "locked", true);
    disk.AddDirectory("C:\\EMPTY\\SUB");
  }
  FakeFileSystem disk;
};

// The cases run in turn on one disk, so a refused call that still changed something would show in
// the comparisons after the loop.
TEST_F(FakeFileSystemTest, RefusesAsTheHostDoesAndChangesNothing) {
  const struct {
    std::string_view what;
    std::function<void(FakeFileSystem&)> operation;
    DosFailure refusal;
  } cases[] = {
      {"open a missing file",
       [](FakeFileSystem& d) { d.OpenExisting("C:\\WORK\\NONE", DosAccess::Read); },
       DosFailure::FileNotFound},
      {"open in a missing directory",
       [](FakeFileSystem& d) { d.OpenExisting("C:\\NODIR\\X", DosAccess::Read); },
       DosFailure::PathNotFound},
      {"open below a file",
       [](FakeFileSystem& d) { d.OpenExisting("C:\\WORK\\CALLERS.LOG\\X", DosAccess::Read); },
       DosFailure::PathNotFound},
      {"open a read-only file for writing",
       [](FakeFileSystem& d) { d.OpenExisting("C:\\WORK\\LOCKED.TXT", DosAccess::Write); },
       DosFailure::AccessDenied},
      {"create in a missing directory", [](FakeFileSystem& d) { d.Create("C:\\NODIR\\X"); },
       DosFailure::PathNotFound},
      {"create over a read-only file", [](FakeFileSystem& d) { d.Create("C:\\WORK\\LOCKED.TXT"); },
       DosFailure::AccessDenied},
      {"remove a read-only file", [](FakeFileSystem& d) { d.Remove("C:\\WORK\\LOCKED.TXT"); },
       DosFailure::AccessDenied},
      {"remove a missing file", [](FakeFileSystem& d) { d.Remove("C:\\WORK\\NONE"); },
       DosFailure::FileNotFound},
      {"rename onto a read-only file",
       [](FakeFileSystem& d) { d.Rename("C:\\WORK\\CALLERS.LOG", "C:\\WORK\\LOCKED.TXT"); },
       DosFailure::AccessDenied},
      {"rename a missing file",
       [](FakeFileSystem& d) { d.Rename("C:\\WORK\\NONE", "C:\\WORK\\X"); },
       DosFailure::FileNotFound},
      {"rename into a missing directory",
       [](FakeFileSystem& d) { d.Rename("C:\\WORK\\CALLERS.LOG", "C:\\NODIR\\X"); },
       DosFailure::PathNotFound},
      {"list a missing directory", [](FakeFileSystem& d) { d.ListNormalFiles("C:\\NODIR\\"); },
       DosFailure::PathNotFound},
      {"facts of a missing file", [](FakeFileSystem& d) { d.FactsOf("C:\\WORK\\NONE"); },
       DosFailure::FileNotFound},
      {"commit a missing directory", [](FakeFileSystem& d) { d.CommitDirectory("C:\\NODIR\\"); },
       DosFailure::PathNotFound},
      {"a name on another drive",
       [](FakeFileSystem& d) { d.OpenExisting("D:\\X", DosAccess::Read); },
       DosFailure::PathNotFound},
  };
  const std::vector<std::string> before = disk.FileNames();
  for (const auto& c : cases) {
    try {
      c.operation(disk);
      // Reached when the operation returned without throwing. ADD_FAILURE does not stop the test,
      // so the remaining cases still run.
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const DosFault& fault) {
      EXPECT_EQ(fault.Kind(), c.refusal) << c.what;
    }
  }
  EXPECT_EQ(disk.FileNames(), before);
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLERS.LOG"), "caller");
  // A refused open or create must not leave a handle behind.
  EXPECT_EQ(disk.OpenHandleCount(), 0);
}

TEST_F(FakeFileSystemTest, EverySpellingOfANameIsOneFile) {
  // Lower case, forward slashes and a doubled separator must all lead to the file added as
  // C:\WORK\CALLERS.LOG.
  const DosHandle handle = disk.OpenExisting("c:/work//callers.log", DosAccess::Read);
  EXPECT_EQ(ReadAll(disk, handle), "caller");
  EXPECT_TRUE(disk.Exists("C:\\WORK/CALLERS.LOG"));
  // Exists answers for files, so a directory that is there still gives false.
  EXPECT_FALSE(disk.Exists("C:\\WORK"));
}

TEST_F(FakeFileSystemTest, ListsTheNormalFilesOfOneDirectory) {
  // Neither this file nor its directory OLD may appear in the listing of C:\WORK, which gives bare
  // names without their path.
  disk.AddFile("C:\\WORK\\OLD\\A.LOG", "");
  EXPECT_EQ(disk.ListNormalFiles("C:\\WORK\\"),
            (std::vector<std::string>{"CALLERS.LOG", "LOCKED.TXT"}));
  EXPECT_TRUE(disk.ListNormalFiles("C:\\EMPTY\\").empty());
}

TEST_F(FakeFileSystemTest, CreateKeepsWhatAFileHolds) {
  // Create opens an existing file without emptying it; a caller that wants it empty has to call
  // Truncate.
  const DosHandle existing = disk.Create("C:\\WORK\\CALLERS.LOG");
  const DosHandle fresh = disk.Create("C:\\WORK\\NEW.TXT");
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLERS.LOG"), "caller");
  EXPECT_EQ(disk.Contents("C:\\WORK\\NEW.TXT"), "");
  // "caller" is six bytes long, so offset 6 is its end and the write extends it to "callers".
  EXPECT_EQ(disk.WriteAt(existing, 6, Bytes("s")), 1u);
  disk.Truncate(fresh);
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLERS.LOG"), "callers");
}

TEST_F(FakeFileSystemTest, HandlesEndAtClose) {
  const DosHandle handle = disk.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  EXPECT_EQ(disk.OpenHandleCount(), 1);
  disk.Close(handle);
  EXPECT_EQ(disk.OpenHandleCount(), 0);
  std::array<char, 4> into{};
  // Using a closed handle is a mistake of the caller, not a refusal by the disk, hence
  // std::logic_error where the other tests expect DosFault.
  EXPECT_THROW(disk.ReadAt(handle, 0, into), std::logic_error);
  EXPECT_THROW(disk.Close(handle), std::logic_error);
}

TEST_F(FakeFileSystemTest, AnOpenFileOutlivesItsRemoval) {
  const DosHandle handle = disk.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  // Removal takes away the name; the open handle still reaches the contents.
  disk.Remove("C:\\WORK\\CALLERS.LOG");
  EXPECT_FALSE(disk.Exists("C:\\WORK\\CALLERS.LOG"));
  EXPECT_EQ(ReadAll(disk, handle), "caller");
}

TEST_F(FakeFileSystemTest, RenameReplacesAWritableFile) {
  disk.AddFile("C:\\WORK\\CALLBACK.LOG", "old");
  // The first rename crosses directories to a free name, the second comes back onto the file
  // holding "old" and replaces it.
  disk.Rename("C:\\WORK\\CALLERS.LOG", "C:\\EMPTY\\CALLBACK.LOG");
  disk.Rename("C:\\EMPTY\\CALLBACK.LOG", "C:\\WORK\\CALLBACK.LOG");
  EXPECT_EQ(disk.FileNames(),
            (std::vector<std::string>{"C:\\WORK\\CALLBACK.LOG", "C:\\WORK\\LOCKED.TXT"}));
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLBACK.LOG"), "caller");
}

TEST_F(FakeFileSystemTest, NamesOfOneFileAndSymbolicLinks) {
  disk.AddHardLink("C:\\WORK\\SECOND.LOG", "C:\\WORK\\CALLERS.LOG");
  disk.AddSymbolicLink("C:\\WORK\\LINK.LOG", "C:\\WORK\\CALLERS.LOG");
  const DosFileFacts log = disk.FactsOf("C:\\WORK\\CALLERS.LOG");
  const DosFileFacts link = disk.FactsOf("C:\\WORK\\LINK.LOG");
  // The hard link counts as a second name of the file; the symbolic link does not.
  EXPECT_EQ(log.Links, 2u);
  EXPECT_EQ(log.Size, 6u);
  EXPECT_FALSE(log.ThroughLink);
  EXPECT_TRUE(link.ThroughLink);
  EXPECT_EQ(link.Identity, log.Identity);
  EXPECT_NE(disk.FactsOf("C:\\WORK\\LOCKED.TXT").Identity, log.Identity);
  EXPECT_EQ(disk.FactsOf("C:\\EMPTY").Kind, DosEntryKind::Directory);

  const DosHandle handle = disk.OpenExisting("C:\\WORK\\SECOND.LOG", DosAccess::Write);
  EXPECT_EQ(disk.WriteAt(handle, 6, Bytes("s")), 1u);
  // Facts asked through the handle must show the same identity as the other name, and a write time
  // changed by the write.
  const DosFileFacts written = disk.FactsOf(handle);
  disk.Close(handle);
  EXPECT_EQ(written.Identity, log.Identity);
  EXPECT_NE(written.LastWritten, log.LastWritten);
  EXPECT_EQ(disk.Contents("C:\\WORK\\LINK.LOG"), "callers");

  // A rename between two names of one file changes nothing; a link is renamed as itself.
  disk.Rename("C:\\WORK\\CALLERS.LOG", "C:\\WORK\\SECOND.LOG");
  EXPECT_TRUE(disk.Exists("C:\\WORK\\CALLERS.LOG"));
  disk.Rename("C:\\WORK\\LINK.LOG", "C:\\WORK\\MOVED.LOG");
  EXPECT_TRUE(disk.FactsOf("C:\\WORK\\MOVED.LOG").ThroughLink);
  // Both hard names survived the rename above, so removing one brings the count from 2 to 1.
  disk.Remove("C:\\WORK\\SECOND.LOG");
  EXPECT_EQ(disk.FactsOf("C:\\WORK\\CALLERS.LOG").Links, 1u);
}

TEST_F(FakeFileSystemTest, CommitsDecideWhatAPowerFailureLeaves) {
  std::vector<std::string> logs;
  const auto images = [&] {
    logs.clear();
    disk.ForEachCrashImage([&](const CrashStates::Image& image) {
      const auto log = image.find("C:\\WORK\\NEW.LOG");
      logs.push_back(log == image.end() ? "<none>" : log->second);
    });
    std::sort(logs.begin(), logs.end());
    return logs;
  };
  const DosHandle handle = disk.Create("C:\\WORK\\NEW.LOG");
  disk.WriteAt(handle, 0, Bytes("ab"));
  // With nothing committed, the name may be missing, or be there with none, one or both of the two
  // bytes.
  EXPECT_EQ(images(), (std::vector<std::string>{"", "<none>", "a", "ab"}));
  disk.Commit(handle);
  disk.Close(handle);
  // Committing the handle settles the new name as well as the bytes; no CommitDirectory is needed
  // here.
  EXPECT_EQ(images(), std::vector<std::string>{"ab"});
  disk.Remove("C:\\WORK\\NEW.LOG");
  // A removal is settled only by committing its directory. Until then the file may come back
  // whole.
  EXPECT_EQ(images(), (std::vector<std::string>{"<none>", "ab"}));
  disk.CommitDirectory("C:\\WORK\\");
  EXPECT_EQ(images(), std::vector<std::string>{"<none>"});
}

TEST_F(FakeFileSystemTest, FailedOperationsHaveNoEffect) {
  // Failed operations use up numbers too: Remove is next, the refused Create next + 1, the Create
  // that succeeds next + 2 and WriteAt next + 3. Queries such as Contents and FileNames are not
  // counted.
  const std::uint64_t next = disk.OperationCount() + 1;
  disk.FailOperations(next, 2, DosFailure::DriveNotReady);
  EXPECT_THROW(disk.Remove("C:\\WORK\\CALLERS.LOG"), DosFault);
  EXPECT_THROW(disk.Create("C:\\WORK\\NEW.TXT"), DosFault);
  EXPECT_EQ(disk.FileNames(),
            (std::vector<std::string>{"C:\\WORK\\CALLERS.LOG", "C:\\WORK\\LOCKED.TXT"}));
  EXPECT_EQ(disk.OpenHandleCount(), 0);

  const DosHandle handle = disk.Create("C:\\WORK\\NEW.TXT");
  disk.FailOperations(disk.OperationCount() + 1, 1, DosFailure::WriteFault);
  try {
    disk.WriteAt(handle, 0, Bytes("lost"));
    ADD_FAILURE() << "the write went through";
  } catch (const DosFault& fault) {
    EXPECT_EQ(fault.Kind(), DosFailure::WriteFault);
  }
  EXPECT_EQ(disk.Contents("C:\\WORK\\NEW.TXT"), "");
  EXPECT_EQ(disk.OperationCount(), next + 3);
  EXPECT_EQ(disk.OperationLog().back(),
            std::to_string(next + 3) + " WriteAt C:\\WORK\\NEW.TXT @0 -> write fault");
}

TEST_F(FakeFileSystemTest, AFailedCloseStillReleasesTheHandle) {
  const DosHandle handle = disk.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  disk.FailOperations(disk.OperationCount() + 1, 1, DosFailure::GeneralFailure);
  // The handle is gone although Close throws, so a caller must not close it again.
  EXPECT_THROW(disk.Close(handle), DosFault);
  EXPECT_EQ(disk.OpenHandleCount(), 0);
}

TEST_F(FakeFileSystemTest, ShortWritesAndAFullDisk) {
  const DosHandle handle = disk.Create("C:\\WORK\\NEW.TXT");
  disk.FailWithShortWrite(disk.OperationCount() + 1);
  // The planned short write takes three of the six bytes and reports that as its count, without
  // throwing.
  EXPECT_EQ(disk.WriteAt(handle, 0, Bytes("abcdef")), 3u);
  EXPECT_EQ(disk.Contents("C:\\WORK\\NEW.TXT"), "abc");

  disk.SetFreeSpace(4);
  EXPECT_EQ(disk.WriteAt(handle, 0, Bytes("ABCDEFGHIJ")), 7u);  // 3 bytes overwritten, 4 new
  // The write before used up the free space, so one more byte at the end is refused with a count
  // of 0, not a fault.
  EXPECT_EQ(disk.WriteAt(handle, 7, Bytes("x")), 0u);
  disk.Truncate(handle);  // gives the 7 bytes back
  // The file is empty again and seven bytes are free, so "0123456" fits and the last three bytes
  // do not.
  EXPECT_EQ(disk.WriteAt(handle, 0, Bytes("0123456789")), 7u);
  EXPECT_EQ(disk.Contents("C:\\WORK\\NEW.TXT"), "0123456");
}

// A lock belongs to the file, whatever name reaches it: two boards whose work folders are one.
TEST_F(FakeFileSystemTest, LocksAreHeldByFileWhateverNameReachesIt) {
  // Asking about a lock must not create its file; taking it does, with empty contents.
  EXPECT_FALSE(disk.LockHeld("C:\\WORK\\BOARD.LCK"));
  EXPECT_FALSE(disk.Exists("C:\\WORK\\BOARD.LCK"));
  EXPECT_TRUE(disk.TakeLock("C:\\WORK\\BOARD.LCK"));
  EXPECT_EQ(disk.Contents("C:\\WORK\\BOARD.LCK"), "");
  disk.AddSymbolicLink("C:\\OTHER\\BOARD.LCK", "C:\\WORK\\BOARD.LCK");
  EXPECT_TRUE(disk.LockHeld("C:\\OTHER\\BOARD.LCK"));
  EXPECT_FALSE(disk.TakeLock("C:\\OTHER\\BOARD.LCK"));

  // Stands for a holder other than this test. The file's contents stay as they were, and taking
  // the lock gives false.
  disk.HoldLockElsewhere("C:\\WORK\\CALLERS.LOG");
  EXPECT_TRUE(disk.LockHeld("C:\\WORK\\CALLERS.LOG"));
  EXPECT_FALSE(disk.TakeLock("C:\\WORK\\CALLERS.LOG"));
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLERS.LOG"), "caller");
  // A missing directory is a fault, not the false that means the lock is already held.
  EXPECT_THROW(disk.TakeLock("C:\\NOWHERE\\BOARD.LCK"), DosFault);
}

}  // namespace
}  // namespace tolvarek
