#pragma once

#include <string_view>

namespace tolvarek {

// A check of a fuzz target that does not hold is a finding: it is reported on standard error and
// ends the process by abort, which libFuzzer records like a crash, with the input that caused it.
[[noreturn]] void ReportFinding(std::string_view what);

inline void Expect(bool holds, std::string_view what) {
  if (!holds) ReportFinding(what);
}

}  // namespace tolvarek
