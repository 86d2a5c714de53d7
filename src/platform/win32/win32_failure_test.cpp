/*
 * Checks how Windows error codes become DOS failures, and how they become text for messages. A
 * table drives the first check, pairing each code with the site it arose at, since the site can
 * change the answer. The second looks at one code Windows has words for and one it has none for.
 */
#include "platform/win32/win32_failure.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tolvarek {
namespace {

TEST(FailureOfWin32Error, Table) {
  struct Case {
    DWORD error;
    HostSite site;
    DosFailure kind;
  };
  // Codes listed under several sites are those where the site decides: a full disk is
  // TooManyOpenFiles for NewFile, tested ahead of the lookup in kFailures, but DiskFull for File
  // and Directory. The last four codes have no entry there and fall through to GeneralFailure, 0
  // included.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, HostSite::File, DosFailure::FileNotFound},
      {ERROR_FILE_NOT_FOUND, HostSite::Directory, DosFailure::PathNotFound},
      {ERROR_FILE_NOT_FOUND, HostSite::NewFile, DosFailure::PathNotFound},
      {ERROR_PATH_NOT_FOUND, HostSite::File, DosFailure::PathNotFound},
      {ERROR_DIRECTORY, HostSite::Directory, DosFailure::PathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_ACCESS_DENIED, HostSite::File, DosFailure::AccessDenied},
      {ERROR_NETWORK_ACCESS_DENIED, HostSite::NewFile, DosFailure::AccessDenied},
      {ERROR_FILE_EXISTS, HostSite::NewFile, DosFailure::AccessDenied},
      {ERROR_SHARING_VIOLATION, HostSite::File, DosFailure::SharingViolation},
      {ERROR_LOCK_VIOLATION, HostSite::File, DosFailure::SharingViolation},
      {ERROR_WRITE_PROTECT, HostSite::NewFile, DosFailure::WriteProtected},
      {ERROR_NOT_READY, HostSite::Directory, DosFailure::DriveNotReady},
      {ERROR_NO_MEDIA_IN_DRIVE, HostSite::File, DosFailure::DriveNotReady},
      {ERROR_NETNAME_DELETED, HostSite::File, DosFailure::DriveNotReady},
      {ERROR_BAD_NETPATH, HostSite::Directory, DosFailure::DriveNotReady},
      {ERROR_UNRECOGNIZED_MEDIA, HostSite::File, DosFailure::UnknownMedium},
      {ERROR_BAD_UNIT, HostSite::File, DosFailure::UnknownUnit},
      {ERROR_WRITE_FAULT, HostSite::File, DosFailure::WriteFault},
      {ERROR_DISK_FULL, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_HANDLE_DISK_FULL, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {ERROR_DISK_FULL, HostSite::File, DosFailure::DiskFull},
      {ERROR_HANDLE_DISK_FULL, HostSite::Directory, DosFailure::DiskFull},
      {ERROR_CANT_RESOLVE_FILENAME, HostSite::File, DosFailure::AccessDenied},
      {ERROR_CRC, HostSite::File, DosFailure::GeneralFailure},
      {ERROR_GEN_FAILURE, HostSite::File, DosFailure::GeneralFailure},
      {ERROR_INVALID_HANDLE, HostSite::File, DosFailure::GeneralFailure},
      {0, HostSite::File, DosFailure::GeneralFailure},
  };
  for (const Case& c : cases) {
    // A mismatch does not stop the loop, so one run reports every wrong row, told apart by the
    // code and site printed.
    EXPECT_EQ(FailureOfWin32Error(c.error, c.site), c.kind)
        << "error " << c.error << " site " << static_cast<int>(c.site);
  }
}

TEST(Win32ErrorText, TheSystemsWordsWithoutTheFullStop) {
  const std::string text = Win32ErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(text.empty());
  // The words depend on the system's language, so only their ending is checked.
  EXPECT_FALSE(text.ends_with('.') || text.ends_with('\n')) << text;
  // Bit 29 marks application-defined codes, so the system has no message and the code is given in
  // decimal: 0x2FFFFFFF is 805306367.
  EXPECT_EQ(Win32ErrorText(0x2FFFFFFF), "Windows error 805306367");
}

}  // namespace
}  // namespace tolvarek
