#pragma once

#include <string>

#include "files/run_results.h"

namespace tolvarek {

// The results of a run for other programs: one JSON object (RFC 8259) in UTF-8, with LF line
// ends. Its keys are an interface that later versions keep (the manual lists them): "version"
// (1), "board_name", "node", "from" (the text after "From " in the bulletins), "date_stored"
// (today's date, MM-DD-YYYY), "log_handling", "counts" (an object of the ten counts by the
// counters' keys) and "files_written" (the DOS names, in the order written). Each code page 437
// text becomes UTF-8 character for character: letters, signs and box rules as themselves (é, ½,
// ─), control codes as the control characters, escaped (\u001b); so the text turned back into
// code page 437 is its bytes again.
std::string JsonSummaryOf(const RunResults& results);

}  // namespace tolvarek
