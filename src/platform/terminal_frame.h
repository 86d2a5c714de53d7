#pragma once

#include <string>

#include "platform/display.h"

namespace tolvarek {

// The bytes that bring a terminal showing `shown` to `next`: ANSI cursor positions and the
// glyphs of every row that differs (every row when redrawAll), then the cursor placed where the
// console has it. The screen stands at the terminal's top left; rows and columns the terminal
// lacks are left out, so nothing ever wraps or scrolls. redrawAll, for a terminal whose contents
// are unknown, also sets the default colours, which are the console's light grey on black, and
// empties what a larger window has to the right of the screen and below it (below the rows kept
// there for lines shown under the screen), so that the window shows the screen and nothing else.
// The terminal has at least one row and one column.
std::string BuildFrame(const ScreenImage& shown, const ScreenImage& next, int terminalRows,
                       int terminalColumns, bool redrawAll, int rowsKeptBelow = 0);

}  // namespace tolvarek
