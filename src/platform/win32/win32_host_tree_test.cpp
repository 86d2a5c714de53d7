// What only Windows shows of its file system; the rules every host keeps are tested in
// platform/host_file_system_test.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/replacement.h"
#include "platform/win32/win32_failure.h"
#include "support/host_file_system_fixture.h"
#include "support/raised_error.h"
#include "support/test_run.h"

namespace tolvarek {

std::string ExpectedHostCause(HostCause cause) {
  switch (cause) {
    case HostCause::MissingFile:
      return Win32ErrorText(ERROR_FILE_NOT_FOUND);
    case HostCause::MissingDirectory:
      return Win32ErrorText(ERROR_PATH_NOT_FOUND);
    case HostCause::NotADirectory:
      return Win32ErrorText(ERROR_DIRECTORY);
    case HostCause::IsADirectory:
      return Win32ErrorText(ERROR_ACCESS_DENIED);
    case HostCause::ReadOnly:
      return "the file has the read-only attribute";
  }
  return {};
}

std::string ExpectedHostPath(const std::string& root, std::string_view relative) {
  std::string path = root + "\\" + std::string(relative);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

namespace {

// Another program's handle to a file of the board, opened without sharing it.
class HeldWithoutSharing {
 public:
  explicit HeldWithoutSharing(const std::filesystem::path& path)
      : handle_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldWithoutSharing() { ::CloseHandle(handle_); }
  HeldWithoutSharing(const HeldWithoutSharing&) = delete;
  HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(HostFileSystemTest, AFileHeldOpenByAnotherProgramIsASharingViolation) {
  PutOnBoard("Work/callers.log", "calls");
  const HeldWithoutSharing held(board_ / "Work/callers.log");
  ASSERT_TRUE(held.Held());
  DosFileSystem& c = *fileSystem_;
  const DosFault open = FaultOf([&] { c.OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read); });
  EXPECT_EQ(open.Kind(), DosFailure::SharingViolation);
  EXPECT_EQ(open.Cause(), Win32ErrorText(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(FailureOf([&] { c.Create("C:\\WORK\\CALLERS.LOG"); }), DosFailure::SharingViolation);
  EXPECT_EQ(FailureOf([&] { c.Remove("C:\\WORK\\CALLERS.LOG"); }), DosFailure::SharingViolation);
  EXPECT_EQ(FailureOf([&] { c.Rename("C:\\WORK\\CALLERS.LOG", "C:\\WORK\\CALLBACK.LOG"); }),
            DosFailure::SharingViolation);
  // What a name reaches is told all the same.
  EXPECT_EQ(c.FactsOf("C:\\WORK\\CALLERS.LOG").Size, 5u);
}

// A node that shows a bulletin to a caller holds it open, sharing it for reading and writing but
// not for deleting: it cannot be replaced while held, yet it can be written.
TEST_F(HostFileSystemTest, AFileHeldOpenWithSharingCannotBeReplacedButCanBeWritten) {
  PutOnBoard("bulletin/callinfo.clr", "shown to a caller");
  PutOnBoard("bulletin/CALLINFO.$$$", "the new bulletin");
  const HANDLE node = ::CreateFileW((board_ / "bulletin/callinfo.clr").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(node, INVALID_HANDLE_VALUE);
  DosFileSystem& c = *fileSystem_;
  EXPECT_EQ(
      FailureOf([&] { c.Rename("C:\\BULLETIN\\CALLINFO.$$$", "C:\\BULLETIN\\CALLINFO.CLR"); }),
      DosFailure::SharingViolation);
  const DosHandle inPlace = c.OpenExisting("C:\\BULLETIN\\CALLINFO.CLR", DosAccess::Write);
  c.Close(inPlace);
  ::CloseHandle(node);
  EXPECT_EQ(c.Rename("C:\\BULLETIN\\CALLINFO.$$$", "C:\\BULLETIN\\CALLINFO.CLR"), "");
  EXPECT_EQ(OnBoard("bulletin/callinfo.clr"), "the new bulletin");
}

// Another program's handle to a file of the board, as a node holds a bulletin it shows.
class HeldByANode {
 public:
  HeldByANode(const std::filesystem::path& path, DWORD sharing)
      : handle_(::CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldByANode() { ::CloseHandle(handle_); }
  HeldByANode(const HeldByANode&) = delete;
  HeldByANode& operator=(const HeldByANode&) = delete;

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A bulletin held open by a node is written in place when it cannot be replaced; one that cannot
// be written either, or a file that must be replaced, is a sharing violation (70).
TEST_F(HostFileSystemTest, ABulletinHeldOpenIsWrittenInPlaceWhenItCannotBeReplaced) {
  struct Case {
    std::string what;
    DWORD sharing;
    WritingInPlace inPlace;
    int error;
  };
  const Case cases[] = {
      {"shared for writing", FILE_SHARE_READ | FILE_SHARE_WRITE, WritingInPlace::Allowed, 0},
      {"shared for reading only", FILE_SHARE_READ, WritingInPlace::Allowed, 70},
      {"never written in place", FILE_SHARE_READ | FILE_SHARE_WRITE, WritingInPlace::Refused, 70},
  };
  const ReplacementSites sites{};
  for (const Case& c : cases) {
    PutOnBoard("bulletin/callinfo.clr", "shown to a caller");
    fileSystem_ = OpenHostFileSystem(root_);  // each case a run of its own
    std::size_t messages = 0;
    {
      const HeldByANode node(board_ / "bulletin/callinfo.clr", c.sharing);
      ASSERT_TRUE(node.Held()) << c.what;
      TestRun run(*fileSystem_);
      const auto write = [&](FileNumber file) {
        run.Files.WriteStatement(file, "the new bulletin", 0);
      };
      EXPECT_EQ(RaisedError([&] {
                  WriteReplacement(run.Context(), "C:\\BULLETIN\\CALLINFO.CLR", sites, c.inPlace,
                                   write);
                }),
                c.error)
          << c.what;
      run.Files.CloseAll();
      messages = run.ErrorLines.size();
    }
    EXPECT_EQ(OnBoard("bulletin/callinfo.clr"),
              c.error == 0 ? "the new bulletin" : "shown to a caller")
        << c.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(board_ / "bulletin"),
                            std::filesystem::directory_iterator()),
              1)
        << c.what << ": a scratch file is left";
    EXPECT_EQ(messages, c.error == 0 ? 1u : 0u) << c.what;
    std::filesystem::remove_all(board_ / "bulletin");
  }
}

// A file the program reads may be written by another (a node adding to the caller log).
TEST_F(HostFileSystemTest, AFileBeingReadMayBeWrittenByAnother) {
  PutOnBoard("Work/callers.log", "calls");
  const DosHandle reading = fileSystem_->OpenExisting("C:\\WORK\\CALLERS.LOG", DosAccess::Read);
  const HANDLE writer =
      ::CreateFileW((board_ / "Work/callers.log").c_str(), FILE_APPEND_DATA,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  ::CloseHandle(writer);
  fileSystem_->Close(reading);
}

// Device names are names of files like any other on drive C:, never the devices. (Only the file
// system reaches them: to the rest of Windows, and to this test, they are the devices.)
TEST_F(HostFileSystemTest, DeviceNamesAreFilesOfTheBoard) {
  const char* const names[] = {"C:\\CON.TXT", "C:\\NUL", "C:\\AUX.LOG"};
  for (const char* name : names) {
    const DosHandle handle = fileSystem_->Create(name);
    EXPECT_EQ(fileSystem_->WriteAt(handle, 0, std::string_view("on the board")), 12u) << name;
    fileSystem_->Close(handle);
  }
  EXPECT_EQ(HostNames(), (std::vector<std::string>{"AUX.LOG", "CON.TXT", "NUL"}));
  EXPECT_EQ(ReadWhole("C:\\NUL"), "on the board");
  for (const char* name : names) fileSystem_->Remove(name);
  EXPECT_TRUE(HostNames().empty());
}

// Nobody removes the lock file while a run holds it, and the sysop may still open it.
TEST_F(HostFileSystemTest, TheLockFileCannotBeRemovedWhileHeld) {
  PutOnBoard("Work/callers.log", "calls");
  ASSERT_TRUE(fileSystem_->TakeLock("C:\\WORK\\TOLVAREK.LCK"));
  const std::filesystem::path lock = board_ / "Work/TOLVAREK.LCK";
  EXPECT_FALSE(::DeleteFileW(lock.c_str()));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  const HANDLE reader =
      ::CreateFileW(lock.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  fileSystem_.reset();
  EXPECT_TRUE(::DeleteFileW(lock.c_str()));
}

}  // namespace
}  // namespace tolvarek
