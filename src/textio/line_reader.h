#pragma once

#include <string>

#include "textio/input_file.h"

namespace tolvarek {

// Reads one whole line into line (its storage is reused): the bytes up to a CR, which ends the
// line together with an LF right after it. An LF elsewhere is part of the line, and so is a CR
// right after such an LF (or a run of them). NULs are dropped; the end of the file (physical end
// or Ctrl-Z) ends the last line. Error 62 when the end comes before the first byte, error 5 for a
// line beyond kMaxTextLength. A read that fails leaves the position where it broke off: the
// caller puts it back. Returns whether the file held exactly the line and a CR LF, so that
// writing the line back with CR LF gives the bytes it came from.
bool ReadInputLine(InputFile& file, std::string& line);

}  // namespace tolvarek
