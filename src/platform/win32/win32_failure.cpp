#include "platform/win32/win32_failure.h"

#include <windows.h>

#include <cwctype>
#include <optional>

#include "platform/win32/wide_text.h"

namespace tolvarek {

namespace {

struct Win32Failure {
  DWORD Error;
  DosFailure Kind;
};

constexpr Win32Failure kFailures[] = {
    {ERROR_PATH_NOT_FOUND, DosFailure::PathNotFound},
    {ERROR_DIRECTORY, DosFailure::PathNotFound},  // a file where a directory should be
    {ERROR_INVALID_NAME, DosFailure::PathNotFound},
    {ERROR_BAD_PATHNAME, DosFailure::PathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, DosFailure::TooManyOpenFiles},
    {ERROR_CANNOT_MAKE, DosFailure::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, DosFailure::AccessDenied},
    {ERROR_NETWORK_ACCESS_DENIED, DosFailure::AccessDenied},  // a share's permissions
    {ERROR_FILE_EXISTS, DosFailure::AccessDenied},  // an entry DOS does not see holds the name
    {ERROR_ALREADY_EXISTS, DosFailure::AccessDenied},
    {ERROR_DELETE_PENDING, DosFailure::AccessDenied},
    {ERROR_SHARING_VIOLATION, DosFailure::SharingViolation},
    {ERROR_LOCK_VIOLATION, DosFailure::SharingViolation},
    {ERROR_USER_MAPPED_FILE, DosFailure::SharingViolation},
    {ERROR_DRIVE_LOCKED, DosFailure::SharingViolation},
    {ERROR_WRITE_PROTECT, DosFailure::WriteProtected},
    {ERROR_BAD_UNIT, DosFailure::UnknownUnit},
    {ERROR_INVALID_DRIVE, DosFailure::InvalidDrive},
    {ERROR_NOT_READY, DosFailure::DriveNotReady},
    {ERROR_NO_MEDIA_IN_DRIVE, DosFailure::DriveNotReady},
    {ERROR_WRONG_DISK, DosFailure::DriveNotReady},
    {ERROR_MEDIA_CHANGED, DosFailure::DriveNotReady},
    {ERROR_DEVICE_NOT_CONNECTED, DosFailure::DriveNotReady},
    {ERROR_SEM_TIMEOUT, DosFailure::DriveNotReady},
    {ERROR_NETNAME_DELETED, DosFailure::DriveNotReady},
    {ERROR_BAD_NETPATH, DosFailure::DriveNotReady},
    {ERROR_BAD_NET_NAME, DosFailure::DriveNotReady},
    {ERROR_NETWORK_BUSY, DosFailure::DriveNotReady},
    {ERROR_DEV_NOT_EXIST, DosFailure::DriveNotReady},
    {ERROR_UNEXP_NET_ERR, DosFailure::DriveNotReady},
    {ERROR_REM_NOT_LIST, DosFailure::DriveNotReady},
    {ERROR_NETWORK_UNREACHABLE, DosFailure::DriveNotReady},
    {ERROR_NOT_DOS_DISK, DosFailure::UnknownMedium},
    {ERROR_UNRECOGNIZED_MEDIA, DosFailure::UnknownMedium},
    {ERROR_WRITE_FAULT, DosFailure::WriteFault},
    {ERROR_CANT_RESOLVE_FILENAME, DosFailure::AccessDenied},  // a loop of symbolic links
    {ERROR_DISK_FULL, DosFailure::DiskFull},
    {ERROR_HANDLE_DISK_FULL, DosFailure::DiskFull},
};

}  // namespace

DosFailure FailureOfWin32Error(unsigned long error, HostSite site) {
  if (error == ERROR_FILE_NOT_FOUND)
    return site == HostSite::File ? DosFailure::FileNotFound : DosFailure::PathNotFound;
  // A write that finds the disk full is a short count, never a failure; a file that cannot be
  // created for want of room has no directory entry left; anything else that finds no room (a
  // flush, a close) is a full disk.
  if ((error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) && site == HostSite::NewFile)
    return DosFailure::TooManyOpenFiles;
  for (const Win32Failure& failure : kFailures) {
    if (failure.Error == error) return failure.Kind;
  }
  return DosFailure::GeneralFailure;
}

std::string Win32ErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text, length);
  ::LocalFree(text);
  while (!words.empty() && (std::iswspace(words.back()) != 0 || words.back() == L'.'))
    words.pop_back();
  const std::optional<std::string> utf8 = Utf8OfWide(words);
  if (words.empty() || !utf8) return "Windows error " + std::to_string(error);
  return *utf8;
}

}  // namespace tolvarek
