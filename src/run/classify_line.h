#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/vector/cpu_features.h"
#include "files/counters.h"
#include "textio/file_table.h"
#include "textio/text.h"

namespace tolvarek {

// Tests caller-log lines for the eleven keywords. Each keyword found anywhere in a line (a to z
// folded to capitals) counts the line once in its counter, independently of the others, and a
// line holding ">>>" makes its columns 49 to 56, as written, the FromDate.
class LineClassifier {
 public:
  // With the widest vector code the processor has; or with that of `cpu` (AVX2, else SSSE3;
  // NEON; none: the portable form), so that tests can compare every form.
  LineClassifier();
  explicit LineClassifier(const CpuFeatures& cpu);

  // One line as read from the log, without its line end. Whether it set the FromDate.
  bool ClassifyLine(std::string_view line, CallTally& tally);
  // Lines taken from a file's buffer: they lie one after the other in one block, each followed
  // by its line end, and kReadAhead readable bytes follow the last. The places where keywords
  // stand are found for the whole stretch at once. Which of them set the FromDate last.
  std::optional<std::size_t> ClassifyBufferedLines(std::span<const std::string_view> lines,
                                                   CallTally& tally);

 private:
  static constexpr std::size_t kPlaceWords = (kFileBlockSize + kReadAhead) / 64 + 1;
  // Lines mapped at a time, so that their ends fit in a small table.
  static constexpr std::size_t kLinesPerMap = 64;
  static constexpr std::uint8_t kNoLine = kLinesPerMap;
  static_assert(kLinesPerMap < 256);

  // Classifies up to kLinesPerMap lines of one stretch.
  std::optional<std::size_t> ClassifyMapped(std::span<const std::string_view> lines,
                                            CallTally& tally);
  // Where the lines start, a bit each, and end, for the first `words` words of the stretch.
  void MapLines(std::span<const std::string_view> lines, std::size_t words);
  std::size_t LineAt(std::size_t word, std::size_t bit) const;

  CpuFeatures cpu_;
  // Where keywords may start in the stretch, a bit each.
  std::array<std::uint64_t, kPlaceWords> places_{};
  std::array<std::uint64_t, kPlaceWords> lineStarts_{};
  std::array<std::size_t, kPlaceWords> linesBefore_{};  // lines starting in the words before
  std::array<std::size_t, kLinesPerMap> lineEnds_{};
  // Where ClassifyLine puts a line that may have nothing readable after it.
  std::array<char, kMaxTextLength + kReadAhead> copy_{};
};

}  // namespace tolvarek
