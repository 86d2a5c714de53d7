#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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
  // Lines taken from a file's buffer: they lie one after the other in one block, each followed
  // by its line end, and kReadAhead readable bytes follow the last. The places where keywords
  // may start are found for the whole stretch at once.
  void ClassifyBufferedLines(std::span<const std::string_view> lines, CallTally& tally);

  // Sets bit i of places when a keyword may start at stretch[i] (the first three letters of one
  // stand there, folded to lower case), for a stretch that kReadAhead readable bytes follow.
  using CandidateScan = void (*)(std::string_view stretch, std::uint64_t* places);

 private:
  static constexpr std::size_t kPlaceWords = (kFileBlockSize + kReadAhead) / 64 + 1;
  // Lines mapped at a time, so that their ends fit in a small table.
  static constexpr std::size_t kLinesPerMap = 64;
  static constexpr std::uint8_t kNoLine = kLinesPerMap;
  static_assert(kLinesPerMap < 256);

  // Classifies up to kLinesPerMap lines of one stretch.
  void ClassifyMapped(std::span<const std::string_view> lines, CallTally& tally);
  // Where the lines start, a bit each, and end, for the first `words` words of the stretch.
  void MapLines(std::span<const std::string_view> lines, std::size_t words);
  std::size_t LineAt(std::size_t word, std::size_t bit) const;

  CandidateScan scan_;
  std::array<std::uint64_t, kPlaceWords> places_{};
  std::array<std::uint64_t, kPlaceWords> lineStarts_{};
  std::array<std::size_t, kPlaceWords> linesBefore_{};  // lines starting in the words before
  std::array<std::size_t, kLinesPerMap> lineEnds_{};
  // Where ClassifyLine puts a line that may have nothing readable after it.
  std::array<char, kMaxTextLength + kReadAhead> copy_{};
};

}  // namespace tolvarek
