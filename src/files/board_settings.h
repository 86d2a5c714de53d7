#pragma once

#include <cstdint>
#include <string>

namespace tolvarek {

// LogHandling 2 leaves the caller log in place and reports from the stored date: each run counts
// the whole kept log again.
inline constexpr std::int16_t kLeaveLogInPlace = 2;

// The five values of tolvarek.def, in file order.
struct Settings {
  std::string BoardName;
  std::string NodeNumber;
  std::string BulletinBase;
  std::string WorkDir;
  std::int16_t LogHandling = 0;
};

}  // namespace tolvarek
