#pragma once

#include <string>

#include "platform/dos_failure.h"
#include "platform/host_site.h"

namespace tolvarek {

// The DOS failure that a Windows error code (GetLastError) stands for. A file that another
// program holds open is refused as on DOS, as a sharing or lock violation; a drive or a network
// share that went away is "not ready", so that the sysop can bring it back and retry.
DosFailure FailureOfWin32Error(unsigned long error, HostSite site);

// What Windows says a Windows error code means, in the system's language, without the final
// full stop ("The system cannot find the file specified").
std::string Win32ErrorText(unsigned long error);

}  // namespace tolvarek
