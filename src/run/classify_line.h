#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/call_tally.h"
#include "textio/file_table.h"
#include "textio/text.h"

namespace tolvarek {

// How wide a scan the classifier runs: the widest the processor has (AVX2, else SSSE3, else a
// byte at a time), or at most SSSE3, or a byte at a time, so that tests can compare them all on
// a machine that has AVX2.
enum class ScanWidth { Widest, Ssse3, Portable };

// Tests caller-log lines for the eleven keywords. Each keyword found anywhere in a line (a to z
// folded to capitals) counts the line once in its counter, independently of the others, and a
// line holding ">>>" makes its columns 49 to 56, as written, the FromDate.
class LineClassifier {
 public:
  explicit LineClassifier(ScanWidth width = ScanWidth::Widest);

  // One line as read from the log, without its line end.
  void ClassifyLine(std::string_view line, CallTally& tally);
  // The same for a line followed by at least kReadAhead readable bytes, as a line taken from a
  // file's buffer is: the scan reads it where it lies.
  void ClassifyLineWithReadAhead(std::string_view line, CallTally& tally);

  // Bit k set when keyword k of the table (0 ">>>" to 10 "LOCAL LOG ON") is in the line, which
  // kReadAhead readable bytes follow.
  using KeywordScan = std::uint32_t (*)(std::string_view line);

 private:
  KeywordScan scan_;
  // Where ClassifyLine puts a line that may have nothing readable after it.
  std::array<char, kMaxTextLength + kReadAhead> copy_{};
};

}  // namespace tolvarek
