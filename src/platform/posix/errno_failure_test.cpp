/*
 * Pins the DOS failure expected for pairs of host errno and site. The site changes the answer for
 * ENOENT, ENOSPC and EDQUOT, so these stand in the table with more than one site: ENOSPC is
 * DiskFull for File but TooManyOpenFiles for NewFile.
 */
#include "platform/posix/errno_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tolvarek {
namespace {

TEST(FailureOfErrno, Table) {
  struct Case {
    int error;
    HostSite site;
    DosFailure kind;
  };
  // EIO, EXDEV and 0 have no entry of their own in the mapping and show the fallback,
  // GeneralFailure. EAGAIN and EWOULDBLOCK each have a row, which a host that gives both one value
  // simply checks twice.
  const Case cases[] = {
      {ENOENT, HostSite::File, DosFailure::FileNotFound},
      {ENOENT, HostSite::Directory, DosFailure::PathNotFound},
      {ENOENT, HostSite::NewFile, DosFailure::PathNotFound},
      {ENOTDIR, HostSite::File, DosFailure::PathNotFound},
      {ENOTDIR, HostSite::Directory, DosFailure::PathNotFound},
      {EACCES, HostSite::File, DosFailure::AccessDenied},
      {EPERM, HostSite::Directory, DosFailure::AccessDenied},
      {EISDIR, HostSite::File, DosFailure::AccessDenied},
      {EROFS, HostSite::NewFile, DosFailure::WriteProtected},
      {EAGAIN, HostSite::File, DosFailure::SharingViolation},
      {EWOULDBLOCK, HostSite::File, DosFailure::SharingViolation},
      {ETXTBSY, HostSite::File, DosFailure::SharingViolation},
      {EMFILE, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {ENFILE, HostSite::File, DosFailure::TooManyOpenFiles},
      {ENOMEDIUM, HostSite::File, DosFailure::DriveNotReady},
      {ETIMEDOUT, HostSite::Directory, DosFailure::DriveNotReady},
      {EHOSTDOWN, HostSite::File, DosFailure::DriveNotReady},
      {ENOTCONN, HostSite::File, DosFailure::DriveNotReady},
      {EMEDIUMTYPE, HostSite::File, DosFailure::UnknownMedium},
      {ENODEV, HostSite::File, DosFailure::UnknownUnit},
      {ENXIO, HostSite::NewFile, DosFailure::UnknownUnit},
      {ENOSPC, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {EDQUOT, HostSite::NewFile, DosFailure::TooManyOpenFiles},
      {ENOSPC, HostSite::File, DosFailure::DiskFull},
      {EDQUOT, HostSite::Directory, DosFailure::DiskFull},
      {EIO, HostSite::File, DosFailure::GeneralFailure},
      {ELOOP, HostSite::Directory, DosFailure::AccessDenied},
      {ELOOP, HostSite::File, DosFailure::AccessDenied},
      {EXDEV, HostSite::File, DosFailure::GeneralFailure},
      {0, HostSite::File, DosFailure::GeneralFailure},
  };
  for (const Case& c : cases) {
    // An EXPECT lets the remaining rows run after a mismatch. As the rows share this one line, the
    // message has to name the errno and the site, both as numbers, to tell which row failed.
    EXPECT_EQ(FailureOfErrno(c.error, c.site), c.kind)
        << "errno " << c.error << " site " << static_cast<int>(c.site);
  }
}

}  // namespace
}  // namespace tolvarek
