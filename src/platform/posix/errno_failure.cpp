#include "platform/posix/errno_failure.h"

#include <cerrno>

namespace tolvarek {

namespace {

struct ErrnoFailure {
  int Error;
  DosFailure Kind;
};

// EWOULDBLOCK is EAGAIN on Linux; a table, unlike a switch, takes both.
constexpr ErrnoFailure kFailures[] = {
    {ENOTDIR, DosFailure::PathNotFound},
    {EACCES, DosFailure::AccessDenied},
    {EPERM, DosFailure::AccessDenied},
    {EISDIR, DosFailure::AccessDenied},
    {EEXIST, DosFailure::AccessDenied},  // a new file's name is taken
    {EROFS, DosFailure::WriteProtected},
    {EAGAIN, DosFailure::SharingViolation},
    {EWOULDBLOCK, DosFailure::SharingViolation},
    {ETXTBSY, DosFailure::SharingViolation},
    {EMFILE, DosFailure::TooManyOpenFiles},
    {ENFILE, DosFailure::TooManyOpenFiles},
    {ENOMEDIUM, DosFailure::DriveNotReady},
    {ETIMEDOUT, DosFailure::DriveNotReady},
    {EHOSTDOWN, DosFailure::DriveNotReady},
    {ENOTCONN, DosFailure::DriveNotReady},
    {EMEDIUMTYPE, DosFailure::UnknownMedium},
    {ENODEV, DosFailure::UnknownUnit},
    {ENXIO, DosFailure::UnknownUnit},
    {ELOOP, DosFailure::AccessDenied},  // a loop of symbolic links leads to no file
    {ENOSPC, DosFailure::DiskFull},
    {EDQUOT, DosFailure::DiskFull},
};

}  // namespace

DosFailure FailureOfErrno(int error, HostSite site) {
  if (error == ENOENT)
    return site == HostSite::File ? DosFailure::FileNotFound : DosFailure::PathNotFound;
  // A write that finds the disk full is a short count, never a failure; a file that cannot be
  // created for want of room has no directory entry left; anything else that finds no room (a
  // commit, a close) is a full disk.
  if ((error == ENOSPC || error == EDQUOT) && site == HostSite::NewFile)
    return DosFailure::TooManyOpenFiles;
  for (const ErrnoFailure& failure : kFailures) {
    if (failure.Error == error) return failure.Kind;
  }
  return DosFailure::GeneralFailure;
}

}  // namespace tolvarek
