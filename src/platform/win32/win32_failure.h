#pragma once

#include <string>

#include "platform/dos_failure.h"

namespace tolvarek {

// What the refused host call was working on, which decides what a missing name means.
enum class Win32Site {
  Directory,  // a directory on the way to a file, or one being listed
  File,       // an existing file, or an open one
  NewFile,    // a file being created
};

// The DOS failure that a Windows error code (GetLastError) stands for. A file that another
// program holds open is refused as on DOS, as a sharing or lock violation; a drive or a network
// share that went away is "not ready", so that the sysop can bring it back and retry.
DosFailure FailureOfWin32Error(unsigned long error, Win32Site site);

// What Windows says a Windows error code means, in the system's language, without the final
// full stop ("The system cannot find the file specified").
std::string Win32ErrorText(unsigned long error);

}  // namespace tolvarek
