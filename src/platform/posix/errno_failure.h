#pragma once

#include "platform/dos_failure.h"
#include "platform/host_site.h"

namespace tolvarek {

// The DOS failure that a host errno stands for, the way DOS emulators on Linux report it: a drive
// that went away is "not ready" so that the sysop can fix a medium or a mount and retry.
DosFailure FailureOfErrno(int error, HostSite site);

}  // namespace tolvarek
