#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "files/call_tally.h"
#include "textio/text.h"

namespace tolvarek {

// Tests caller-log lines for the eleven keywords. Each keyword found anywhere in a line (a to z
// folded to capitals) counts the line once in its counter, independently of the others, and a
// line holding ">>>" makes its columns 49 to 56, as written, the FromDate.
class LineClassifier {
 public:
  // One line as read from the log, without its line end.
  void ClassifyLine(std::string_view line, CallTally& tally);

 private:
  // The line is copied here, followed by zero bytes, so the keyword scan may look a few bytes
  // past its end.
  static constexpr std::size_t kPadding = 32;
  std::array<char, kMaxTextLength + kPadding> scratch_{};
};

}  // namespace tolvarek
