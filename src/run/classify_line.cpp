#include "run/classify_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/vector/word_search.h"

namespace tolvarek {

namespace {

struct Keyword {
  std::string_view Text;
  std::int64_t CallTally::*Counter;  // null for ">>>", which sets the FromDate
};

constexpr std::array<Keyword, 11> kTallyKeywords{{
    {">>>", nullptr},
    {"CALLER", &CallTally::Calls},
    {"UPLOADED", &CallTally::Uploads},
    {"DOWNLOADED", &CallTally::Downloads},
    {"COMMENT", &CallTally::Comments},
    {"CHAT", &CallTally::Pages},
    {"BULLETIN", &CallTally::BulletinsRead},
    {"MSG", &CallTally::MessagesWritten},
    {"DELETED", &CallTally::MessagesDeleted},
    {"EXECUTED", &CallTally::DoorsUsed},
    {"LOCAL LOG ON", &CallTally::LocalLogons},
}};

constexpr std::array<std::string_view, kTallyKeywords.size()> kKeywordTexts = [] {
  std::array<std::string_view, kTallyKeywords.size()> texts;
  std::transform(kTallyKeywords.begin(), kTallyKeywords.end(), texts.begin(),
                 [](const Keyword& keyword) { return keyword.Text; });
  return texts;
}();

// The keywords are upper case: a to z in a line match them.
constexpr WordTable kKeywordTable(kKeywordTexts);
static_assert(kReadAhead >= kWordMapReadAhead);

constexpr std::size_t kDateColumn = 49;
constexpr std::size_t kDateLength = 8;

// The number of bits set, counted without the processor's own instruction, which not every
// x86-64 processor has (the library's count would then be a call).
constexpr std::size_t CountOnes(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

}  // namespace

LineClassifier::LineClassifier() : LineClassifier(HostCpuFeatures()) {}

LineClassifier::LineClassifier(const CpuFeatures& cpu) : cpu_(cpu) {}

bool LineClassifier::ClassifyLine(std::string_view line, CallTally& tally) {
  std::memcpy(copy_.data(), line.data(), line.size());
  const std::string_view copy(copy_.data(), line.size());
  return ClassifyMapped(std::span(&copy, 1), tally).has_value();
}

std::optional<std::size_t> LineClassifier::ClassifyBufferedLines(
    std::span<const std::string_view> lines, CallTally& tally) {
  std::optional<std::size_t> dateLine;
  for (std::size_t first = 0; first < lines.size(); first += kLinesPerMap) {
    const std::optional<std::size_t> inMap =
        ClassifyMapped(lines.subspan(first, std::min(kLinesPerMap, lines.size() - first)), tally);
    if (inMap) dateLine = first + *inMap;
  }
  return dateLine;
}

// Every place of the stretch where a keyword may start is looked at once, in order, and counts
// for the line it lies in if the keyword stands there whole, within the line, and the line has
// not counted it already.
std::optional<std::size_t> LineClassifier::ClassifyMapped(std::span<const std::string_view> lines,
                                                          CallTally& tally) {
  const char* stretch = lines.front().data();
  const auto size = static_cast<std::size_t>(lines.back().data() + lines.back().size() - stretch);
  MapWordStarts(kKeywordTable, std::string_view(stretch, size), places_.data(), cpu_);
  MapLines(lines, size / 64 + 1);
  // Small, so that they start at no cost: a map holds at most kLinesPerMap lines.
  std::array<std::uint8_t, kTallyKeywords.size()> counts{};
  std::array<std::uint8_t, kTallyKeywords.size()> lastLine;
  lastLine.fill(kNoLine);
  for (std::size_t word = 0; word * 64 < size; ++word) {
    for (std::uint64_t places = places_[word]; places != 0; places &= places - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(places));
      const std::size_t at = word * 64 + bit;
      const WordTable::WordSet keyword = kKeywordTable.StartingAt(stretch + at);
      if (keyword == 0) continue;
      const auto k = static_cast<std::size_t>(std::countr_zero(keyword));
      const std::size_t line = LineAt(word, bit);
      const bool found = at + kTallyKeywords[k].Text.size() <= lineEnds_[line] &&
                         kKeywordTable.StandsAt(k, stretch + at);
      counts[k] = static_cast<std::uint8_t>(counts[k] + (found && lastLine[k] != line));
      if (found) lastLine[k] = static_cast<std::uint8_t>(line);
    }
  }
  if (lastLine[0] != kNoLine) {
    const std::string_view line = lines[lastLine[0]];
    tally.FromDate.assign(line.size() < kDateColumn ? std::string_view{}
                                                    : line.substr(kDateColumn - 1, kDateLength));
  }
  for (std::size_t k = 1; k < kTallyKeywords.size(); ++k) {
    tally.*kTallyKeywords[k].Counter += counts[k];
  }
  if (lastLine[0] == kNoLine) return std::nullopt;
  return lastLine[0];
}

void LineClassifier::MapLines(std::span<const std::string_view> lines, std::size_t words) {
  const char* stretch = lines.front().data();
  std::fill_n(lineStarts_.begin(), words, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto start = static_cast<std::size_t>(lines[i].data() - stretch);
    lineStarts_[start / 64] |= std::uint64_t{1} << (start % 64);
    lineEnds_[i] = start + lines[i].size();
  }
  std::size_t before = 0;
  for (std::size_t word = 0; word < words; ++word) {
    linesBefore_[word] = before;
    before += CountOnes(lineStarts_[word]);
  }
}

// The line that the place at bit of word lies in (or in whose line end it lies): the lines that
// start up to it, less one. The shift leaves no bit when bit is 63, and one less is then all.
std::size_t LineClassifier::LineAt(std::size_t word, std::size_t bit) const {
  const std::uint64_t upToBit = (std::uint64_t{2} << bit) - 1;
  return linesBefore_[word] + CountOnes(lineStarts_[word] & upToBit) - 1;
}

}  // namespace tolvarek
