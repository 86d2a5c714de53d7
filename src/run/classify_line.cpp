#include "run/classify_line.h"

#include <cstdint>
#include <cstring>

#include "textio/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t kDateColumn = 49;
constexpr std::size_t kDateLength = 8;
using KeywordSet = std::uint32_t;

bool MatchesAt(const char* line, std::size_t length, std::size_t at, std::string_view keyword) {
  if (at + keyword.size() > length) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    if (UpperCaseByte(line[at + i]) != keyword[i]) return false;
  }
  return true;
}

// Every keyword that starts at this position.
KeywordSet KeywordsAt(const char* line, std::size_t length, std::size_t at) {
  KeywordSet found = 0;
  const char first = UpperCaseByte(line[at]);
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    const std::string_view text = kTallyKeywords[k].Text;
    if (text.front() == first && MatchesAt(line, length, at, text)) found |= KeywordSet{1} << k;
  }
  return found;
}

#if defined(__SSE2__)
// Setting bit 5 folds A-Z onto a-z (and leaves '>' alone); other bytes may fold onto a keyword
// letter too, which only costs a closer look at a position that then does not match.
__m128i FoldedAt(const char* p) {
  return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(0x20));
}

__m128i KeywordCandidates(const char* window, std::string_view keyword) {
  const auto fold = [](char c) { return static_cast<char>(c | 0x20); };
  const __m128i first = _mm_cmpeq_epi8(FoldedAt(window), _mm_set1_epi8(fold(keyword.front())));
  const __m128i last = _mm_cmpeq_epi8(FoldedAt(window + keyword.size() - 1),
                                      _mm_set1_epi8(fold(keyword.back())));
  return _mm_and_si128(first, last);
}

// Positions of a 16-byte window where some keyword's first and last letters stand at the right
// distance: the only places worth a full comparison.
unsigned CandidateMask(const char* window) {
  __m128i candidates = _mm_setzero_si128();
  for (const Keyword& keyword : kTallyKeywords)
    candidates = _mm_or_si128(candidates, KeywordCandidates(window, keyword.Text));
  return static_cast<unsigned>(_mm_movemask_epi8(candidates));
}

KeywordSet FindKeywords(const char* line, std::size_t length) {
  KeywordSet found = 0;
  for (std::size_t window = 0; window < length; window += 16) {
    for (unsigned mask = CandidateMask(line + window); mask != 0; mask &= mask - 1) {
      const std::size_t at = window + static_cast<std::size_t>(__builtin_ctz(mask));
      if (at < length) found |= KeywordsAt(line, length, at);
    }
  }
  return found;
}
#else
KeywordSet FindKeywords(const char* line, std::size_t length) {
  KeywordSet found = 0;
  for (std::size_t at = 0; at < length; ++at) found |= KeywordsAt(line, length, at);
  return found;
}
#endif

}  // namespace

void LineClassifier::ClassifyLine(std::string_view line, CallTally& tally) {
  std::memcpy(scratch_.data(), line.data(), line.size());
  std::memset(scratch_.data() + line.size(), 0, kPadding);
  const KeywordSet found = FindKeywords(scratch_.data(), line.size());
  if (found == 0) return;
  if (found & 1u) {
    tally.FromDate.assign(line.size() < kDateColumn ? std::string_view{}
                                                    : line.substr(kDateColumn - 1, kDateLength));
  }
  for (std::size_t k = 1; k < kTallyKeywords.size(); ++k) {
    if (found & (KeywordSet{1} << k)) ++(tally.*kTallyKeywords[k].Counter);
  }
}

}  // namespace tolvarek
