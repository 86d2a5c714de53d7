/*
 * Prints a finding by its length, as a string_view need not end in NUL, then aborts.
 */
#include "support/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace tolvarek {

void ReportFinding(std::string_view what) {
  std::fprintf(stderr, "\n==== fuzz check failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

}  // namespace tolvarek
