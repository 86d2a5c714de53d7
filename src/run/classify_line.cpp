#include "run/classify_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr std::size_t kDateColumn = 49;
constexpr std::size_t kDateLength = 8;
using KeywordSet = std::uint32_t;

// Without vectors: each keyword looked for in an upper-cased copy of the line.
KeywordSet ScanKeywordsPortable(std::string_view line) {
  const std::string upper = UpperCase(line);
  KeywordSet found = 0;
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    if (FindText(upper, kTallyKeywords[k].Text) != 0) found |= KeywordSet{1} << k;
  }
  return found;
}

#if defined(__SSE2__)

// The vector scans look for keywords by their first three letters, folded to lower case (bit 5
// set, which leaves '>' as it is): the keywords that share a first letter share one of eight
// buckets, and a byte's bucket is looked up by its two nibbles.
constexpr char Folded(char c) {
  return static_cast<char>(c | 0x20);
}

struct BucketTables {
  std::array<KeywordSet, 8> Keywords{};
  std::array<std::uint8_t, 16> FirstLow{}, FirstHigh{}, SecondLow{}, SecondHigh{}, ThirdLow{},
      ThirdHigh{};
};

constexpr BucketTables MakeBucketTables() {
  BucketTables tables;
  std::array<char, 8> letters{};
  std::size_t used = 0;
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    const std::string_view text = kTallyKeywords[k].Text;
    const char first = Folded(text[0]);
    const char second = Folded(text[1]);
    const char third = Folded(text[2]);
    std::size_t bucket = 0;
    while (bucket < used && letters[bucket] != first) ++bucket;
    if (bucket == used) letters[used++] = first;  // a ninth first letter would not compile
    const auto bit = static_cast<std::uint8_t>(1u << bucket);
    tables.Keywords[bucket] |= KeywordSet{1} << k;
    tables.FirstLow[static_cast<std::uint8_t>(first) & 15] |= bit;
    tables.FirstHigh[static_cast<std::uint8_t>(first) >> 4] |= bit;
    tables.SecondLow[static_cast<std::uint8_t>(second) & 15] |= bit;
    tables.SecondHigh[static_cast<std::uint8_t>(second) >> 4] |= bit;
    tables.ThirdLow[static_cast<std::uint8_t>(third) & 15] |= bit;
    tables.ThirdHigh[static_cast<std::uint8_t>(third) >> 4] |= bit;
  }
  return tables;
}

constexpr BucketTables kBucketTables = MakeBucketTables();
constexpr std::array<KeywordSet, 8> kBucketKeywords = kBucketTables.Keywords;
alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterLow = kBucketTables.FirstLow;
alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterHigh = kBucketTables.FirstHigh;
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterLow = kBucketTables.SecondLow;
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterHigh = kBucketTables.SecondHigh;
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterLow = kBucketTables.ThirdLow;
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterHigh = kBucketTables.ThirdHigh;

// Each keyword as a 16-byte pattern, and the mask of its letters in a comparison.
struct KeywordPattern {
  alignas(16) std::array<char, 16> Bytes{};
  unsigned Whole = 0;
};

constexpr std::array<KeywordPattern, kTallyKeywords.size()> kPatterns = [] {
  std::array<KeywordPattern, kTallyKeywords.size()> patterns{};
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    const std::string_view text = kTallyKeywords[k].Text;
    std::copy(text.begin(), text.end(), patterns[k].Bytes.begin());
    patterns[k].Whole = (1u << text.size()) - 1;
  }
  return patterns;
}();

// Whether keyword k stands whole in the line at `at` (which kReadAhead readable bytes follow):
// the 16 bytes from there upper-cased exactly (only a to z change; shifted by 31 they are the 26
// lowest signed bytes) and compared with the keyword.
bool KeywordAt(std::string_view line, std::size_t at, std::size_t k) {
  if (at + kTallyKeywords[k].Text.size() > line.size()) return false;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(31));
  const __m128i lower = _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), shifted);
  const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
  const __m128i pattern =
      _mm_load_si128(reinterpret_cast<const __m128i*>(kPatterns[k].Bytes.data()));
  const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(upper, pattern)));
  return (equal & kPatterns[k].Whole) == kPatterns[k].Whole;
}

#pragma GCC push_options
#pragma GCC target("ssse3")

namespace ssse3 {

struct Vector {
  using Bits = __m128i;
  static constexpr std::size_t kSize = sizeof(Bits);
  static constexpr std::uint32_t kAllLanes = 0xFFFF;
  static Bits Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Bits*>(p)); }
  static __m128i Load16(const char* p) { return Load(p); }
  static Bits Lanes(__m128i lane) { return lane; }
  static void Store(std::uint8_t* p, Bits v) { _mm_store_si128(reinterpret_cast<Bits*>(p), v); }
  static Bits Zero() { return _mm_setzero_si128(); }
  static Bits Splat(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Bits Equal(Bits a, Bits b) { return _mm_cmpeq_epi8(a, b); }
  static Bits Both(Bits a, Bits b) { return _mm_and_si128(a, b); }
  static Bits Either(Bits a, Bits b) { return _mm_or_si128(a, b); }
  static Bits ShiftRight4(Bits v) { return _mm_srli_epi16(v, 4); }
  static Bits Shuffle(Bits table, Bits indexes) { return _mm_shuffle_epi8(table, indexes); }
  static std::uint32_t Mask(Bits v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }
};

#include "run/keyword_scan.inc"

}  // namespace ssse3

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")

namespace avx2 {

struct Vector {
  using Bits = __m256i;
  static constexpr std::size_t kSize = sizeof(Bits);
  static constexpr std::uint32_t kAllLanes = 0xFFFFFFFF;
  static Bits Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Bits*>(p)); }
  static __m128i Load16(const char* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  }
  static Bits Lanes(__m128i lane) { return _mm256_broadcastsi128_si256(lane); }
  static void Store(std::uint8_t* p, Bits v) { _mm256_store_si256(reinterpret_cast<Bits*>(p), v); }
  static Bits Zero() { return _mm256_setzero_si256(); }
  static Bits Splat(int c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static Bits Equal(Bits a, Bits b) { return _mm256_cmpeq_epi8(a, b); }
  static Bits Both(Bits a, Bits b) { return _mm256_and_si256(a, b); }
  static Bits Either(Bits a, Bits b) { return _mm256_or_si256(a, b); }
  static Bits ShiftRight4(Bits v) { return _mm256_srli_epi16(v, 4); }
  static Bits Shuffle(Bits table, Bits indexes) { return _mm256_shuffle_epi8(table, indexes); }
  static std::uint32_t Mask(Bits v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
};

#include "run/keyword_scan.inc"

}  // namespace avx2

#pragma GCC pop_options

LineClassifier::KeywordScan ChosenScan(ScanWidth width) {
  __builtin_cpu_init();
  if (width == ScanWidth::Widest && __builtin_cpu_supports("avx2")) return avx2::ScanKeywords;
  if (width != ScanWidth::Portable && __builtin_cpu_supports("ssse3")) return ssse3::ScanKeywords;
  return ScanKeywordsPortable;
}

#else

LineClassifier::KeywordScan ChosenScan(ScanWidth) {
  return ScanKeywordsPortable;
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
