#pragma once

#include "files/outputs.h"
#include "platform/platform.h"

namespace tolvarek {

// One report run in the board's directory, from the settings to the stored date, and then the
// outputs outside the board whose host paths are given. Returns the exit status: 0 for a
// completed run, otherwise the number of the error that ended it.
int RunReport(const Platform& platform, const OutputPaths& outputs);

}  // namespace tolvarek
