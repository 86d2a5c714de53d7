#include "platform/win32/win32_failure.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tolvarek {
namespace {

TEST(FailureOfWin32Error, Table) {
  struct Case {
    DWORD error;
    Win32Site site;
    DosFailure kind;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, Win32Site::File, DosFailure::FileNotFound},
      {ERROR_FILE_NOT_FOUND, Win32Site::Directory, DosFailure::PathNotFound},
      {ERROR_FILE_NOT_FOUND, Win32Site::NewFile, DosFailure::PathNotFound},
      {ERROR_PATH_NOT_FOUND, Win32Site::File, DosFailure::PathNotFound},
      {ERROR_DIRECTORY, Win32Site::Directory, DosFailure::PathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, Win32Site::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_ACCESS_DENIED, Win32Site::File, DosFailure::AccessDenied},
      {ERROR_FILE_EXISTS, Win32Site::NewFile, DosFailure::AccessDenied},
      {ERROR_SHARING_VIOLATION, Win32Site::File, DosFailure::SharingViolation},
      {ERROR_LOCK_VIOLATION, Win32Site::File, DosFailure::SharingViolation},
      {ERROR_WRITE_PROTECT, Win32Site::NewFile, DosFailure::WriteProtected},
      {ERROR_NOT_READY, Win32Site::Directory, DosFailure::DriveNotReady},
      {ERROR_NO_MEDIA_IN_DRIVE, Win32Site::File, DosFailure::DriveNotReady},
      {ERROR_NETNAME_DELETED, Win32Site::File, DosFailure::DriveNotReady},
      {ERROR_BAD_NETPATH, Win32Site::Directory, DosFailure::DriveNotReady},
      {ERROR_UNRECOGNIZED_MEDIA, Win32Site::File, DosFailure::UnknownMedium},
      {ERROR_BAD_UNIT, Win32Site::File, DosFailure::UnknownUnit},
      {ERROR_WRITE_FAULT, Win32Site::File, DosFailure::WriteFault},
      {ERROR_DISK_FULL, Win32Site::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_HANDLE_DISK_FULL, Win32Site::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_DISK_FULL, Win32Site::File, DosFailure::GeneralFailure},
      {ERROR_CRC, Win32Site::File, DosFailure::GeneralFailure},
      {ERROR_GEN_FAILURE, Win32Site::File, DosFailure::GeneralFailure},
      {ERROR_INVALID_HANDLE, Win32Site::File, DosFailure::GeneralFailure},
      {0, Win32Site::File, DosFailure::GeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOfWin32Error(c.error, c.site), c.kind)
        << "error " << c.error << " site " << static_cast<int>(c.site);
  }
}

TEST(Win32ErrorText, TheSystemsWordsWithoutTheFullStop) {
  const std::string text = Win32ErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  EXPECT_FALSE(text.ends_with('.') || text.ends_with('\n')) << text;
  EXPECT_EQ(Win32ErrorText(0x2FFFFFFF), "Windows error 805306367");
}

}  // namespace
}  // namespace tolvarek
