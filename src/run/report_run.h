#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace tolvarek {

// One report run in the board's directory, from the settings to the stored date, and then the
// web page of the colour bulletin when a host path for it is given. Returns the exit status: 0
// for a completed run, otherwise the number of the error that ended it.
int RunReport(const Platform& platform, const std::optional<std::string>& webPage);

}  // namespace tolvarek
