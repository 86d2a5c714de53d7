#pragma once

#include <cstdint>
#include <string>

namespace tolvarek {

// What the scan of the caller log found: lines holding each keyword, and the first day of the
// reporting period. The counters are 64-bit so a board that keeps its log for years never shows
// its callers a negative number.
struct CallTally {
  std::int64_t Calls = 0;
  std::int64_t Uploads = 0;
  std::int64_t Downloads = 0;
  std::int64_t Comments = 0;
  std::int64_t Pages = 0;
  std::int64_t BulletinsRead = 0;
  std::int64_t MessagesWritten = 0;
  std::int64_t MessagesDeleted = 0;
  std::int64_t DoorsUsed = 0;
  std::int64_t LocalLogons = 0;
  std::string FromDate;

  bool operator==(const CallTally&) const = default;
};

}  // namespace tolvarek
