#pragma once

#include "platform/platform.h"

namespace tolvarek {

// One report run in the board's directory, from the settings to the stored date. Returns the
// exit status: 0 for a completed run, otherwise the number of the error that ended it.
int RunReport(const Platform& platform);

}  // namespace tolvarek
