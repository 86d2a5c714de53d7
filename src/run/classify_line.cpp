#include "run/classify_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "textio/text.h"

#if defined(__SSE2__)
#include <immintrin.h>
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

constexpr std::size_t kLongestKeyword =
    std::max_element(kTallyKeywords.begin(), kTallyKeywords.end(),
                     [](auto& a, auto& b) { return a.Text.size() < b.Text.size(); }) -> Text.size();
constexpr std::size_t kDateColumn = 49;
constexpr std::size_t kDateLength = 8;
using KeywordSet = std::uint32_t;

#if defined(__SSE2__)

// Whether keyword K stands at `at`, from where 16 bytes are readable: the 16 bytes upper-cased
// exactly (only a to z change; shifted by 31 they are the 26 lowest signed bytes) and compared
// with the keyword.
template <std::size_t K>
bool KeywordAt(const char* at) {
  constexpr std::string_view kText = kTallyKeywords[K].Text;
  static_assert(kText.size() <= sizeof(__m128i));
  alignas(16) static constexpr auto kPattern = [](std::string_view text) {
    std::array<char, sizeof(__m128i)> pattern{};
    std::copy(text.begin(), text.end(), pattern.begin());
    return pattern;
  }(kText);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(31));
  const __m128i lower = _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), shifted);
  const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
  const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(kPattern.data()));
  const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(upper, pattern)));
  constexpr unsigned kWhole = (1u << kText.size()) - 1;
  return (equal & kWhole) == kWhole;
}

namespace sse2 {

struct Vector {
  using Bits = __m128i;
  static constexpr std::size_t kSize = sizeof(Bits);
  static Bits Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Bits*>(p)); }
  static Bits Splat(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Bits Equal(Bits a, Bits b) { return _mm_cmpeq_epi8(a, b); }
  static Bits Both(Bits a, Bits b) { return _mm_and_si128(a, b); }
  static Bits Either(Bits a, Bits b) { return _mm_or_si128(a, b); }
  static std::uint32_t Mask(Bits v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
};

#include "run/keyword_scan.inc"

}  // namespace sse2

#pragma GCC push_options
#pragma GCC target("avx2")

namespace avx2 {

struct Vector {
  using Bits = __m256i;
  static constexpr std::size_t kSize = sizeof(Bits);
  static Bits Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Bits*>(p)); }
  static Bits Splat(int c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static Bits Equal(Bits a, Bits b) { return _mm256_cmpeq_epi8(a, b); }
  static Bits Both(Bits a, Bits b) { return _mm256_and_si256(a, b); }
  static Bits Either(Bits a, Bits b) { return _mm256_or_si256(a, b); }
  static std::uint32_t Mask(Bits v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
};

#include "run/keyword_scan.inc"

}  // namespace avx2

#pragma GCC pop_options

LineClassifier::KeywordScan ChosenScan(ScanWidth width) {
  __builtin_cpu_init();
  if (width == ScanWidth::Widest && __builtin_cpu_supports("avx2")) return avx2::ScanKeywords;
  return sse2::ScanKeywords;
}

#else

// Without vectors: each keyword looked for in an upper-cased copy of the line.
KeywordSet ScanKeywords(std::string_view line) {
  const std::string upper = UpperCase(line);
  KeywordSet found = 0;
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    if (FindText(upper, kTallyKeywords[k].Text) != 0) found |= KeywordSet{1} << k;
  }
  return found;
}

LineClassifier::KeywordScan ChosenScan(ScanWidth) {
  return ScanKeywords;
}

#endif

}  // namespace

LineClassifier::LineClassifier(ScanWidth width) : scan_(ChosenScan(width)) {}

void LineClassifier::ClassifyLine(std::string_view line, CallTally& tally) {
  std::memcpy(copy_.data(), line.data(), line.size());
  ClassifyLineWithReadAhead(std::string_view(copy_.data(), line.size()), tally);
}

void LineClassifier::ClassifyLineWithReadAhead(std::string_view line, CallTally& tally) {
  const KeywordSet found = scan_(line);
  if (found == 0) return;
  if (found & 1u) {
    tally.FromDate.assign(line.size() < kDateColumn ? std::string_view{}
                                                    : line.substr(kDateColumn - 1, kDateLength));
  }
  for (std::size_t k = 1; k < kTallyKeywords.size(); ++k) {
    tally.*kTallyKeywords[k].Counter += (found >> k) & 1u;
  }
}

}  // namespace tolvarek
