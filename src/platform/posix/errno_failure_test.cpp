#include "platform/posix/errno_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tolvarek {
namespace {

TEST(FailureOfErrno, Table) {
  struct Case {
    int error;
    ErrnoSite site;
    DosFailure kind;
  };
  const Case cases[] = {
      {ENOENT, ErrnoSite::File, DosFailure::FileNotFound},
      {ENOENT, ErrnoSite::Directory, DosFailure::PathNotFound},
      {ENOENT, ErrnoSite::NewFile, DosFailure::PathNotFound},
      {ENOTDIR, ErrnoSite::File, DosFailure::PathNotFound},
      {ENOTDIR, ErrnoSite::Directory, DosFailure::PathNotFound},
      {EACCES, ErrnoSite::File, DosFailure::AccessDenied},
      {EPERM, ErrnoSite::Directory, DosFailure::AccessDenied},
      {EISDIR, ErrnoSite::File, DosFailure::AccessDenied},
      {EROFS, ErrnoSite::NewFile, DosFailure::WriteProtected},
      {EAGAIN, ErrnoSite::File, DosFailure::SharingViolation},
      {EWOULDBLOCK, ErrnoSite::File, DosFailure::SharingViolation},
      {ETXTBSY, ErrnoSite::File, DosFailure::SharingViolation},
      {EMFILE, ErrnoSite::NewFile, DosFailure::TooManyOpenFiles},
      {ENFILE, ErrnoSite::File, DosFailure::TooManyOpenFiles},
      {ENOMEDIUM, ErrnoSite::File, DosFailure::DriveNotReady},
      {ETIMEDOUT, ErrnoSite::Directory, DosFailure::DriveNotReady},
      {EHOSTDOWN, ErrnoSite::File, DosFailure::DriveNotReady},
      {ENOTCONN, ErrnoSite::File, DosFailure::DriveNotReady},
      {EMEDIUMTYPE, ErrnoSite::File, DosFailure::UnknownMedium},
      {ENODEV, ErrnoSite::File, DosFailure::UnknownUnit},
      {ENXIO, ErrnoSite::NewFile, DosFailure::UnknownUnit},
      {ENOSPC, ErrnoSite::NewFile, DosFailure::TooManyOpenFiles},
      {EDQUOT, ErrnoSite::NewFile, DosFailure::TooManyOpenFiles},
      {ENOSPC, ErrnoSite::File, DosFailure::GeneralFailure},
      {EIO, ErrnoSite::File, DosFailure::GeneralFailure},
      {ELOOP, ErrnoSite::Directory, DosFailure::GeneralFailure},
      {EXDEV, ErrnoSite::File, DosFailure::GeneralFailure},
      {0, ErrnoSite::File, DosFailure::GeneralFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOfErrno(c.error, c.site), c.kind)
        << "errno " << c.error << " site " << static_cast<int>(c.site);
  }
}

}  // namespace
}  // namespace tolvarek
