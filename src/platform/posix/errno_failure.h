#pragma once

#include "platform/dos_failure.h"

namespace tolvarek {

// What the refused host call was working on, which decides what a missing name means.
enum class ErrnoSite {
  Directory,  // a directory on the way to a file, or one being listed
  File,       // an existing file, or an open one
  NewFile,    // a file being created
};

// The DOS failure that a host errno stands for, the way DOS emulators on Linux report it: a drive
// that went away is "not ready" so that the sysop can fix a medium or a mount and retry.
DosFailure FailureOfErrno(int error, ErrnoSite site);

}  // namespace tolvarek
