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

// Keywords are looked for by their first three letters. The vector scans fold letters to lower
// case (bit 5 set, which leaves '>' as it is) and look up by a byte's two nibbles which of eight
// buckets (the keywords that share a first letter) it may begin, or continue; each place they
// find is looked at again with exact tables of the keywords themselves, and only a keyword whose
// three letters stand there is compared whole.
constexpr char Folded(char c) {
  return static_cast<char>(c | 0x20);
}

struct BucketTables {
  // The buckets, by nibble of the folded byte, for each of the three letters.
  std::array<std::array<std::uint8_t, 16>, 3> Low{}, High{};
  // The keywords, by byte (a to z standing for A to Z), for each of the three letters.
  std::array<std::array<KeywordSet, 256>, 3> Exact{};
};

constexpr BucketTables MakeBucketTables() {
  BucketTables tables;
  std::array<char, 8> letters{};
  std::size_t used = 0;
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    const std::string_view text = kTallyKeywords[k].Text;
    std::size_t bucket = 0;
    while (bucket < used && letters[bucket] != text[0]) ++bucket;
    if (bucket == used) letters[used++] = text[0];  // a ninth first letter would not compile
    const auto bit = static_cast<std::uint8_t>(1u << bucket);
    for (std::size_t i = 0; i < 3; ++i) {
      const auto folded = static_cast<std::uint8_t>(Folded(text[i]));
      tables.Low[i][folded & 15] |= bit;
      tables.High[i][folded >> 4] |= bit;
      for (std::size_t c = 0; c < 256; ++c) {
        if (UpperCaseByte(static_cast<char>(c)) == text[i]) {
          tables.Exact[i][c] |= KeywordSet{1} << k;
        }
      }
    }
  }
  return tables;
}

constexpr BucketTables kBucketTables = MakeBucketTables();

// The keywords whose first three letters stand at `at` (of which three bytes are readable).
KeywordSet KeywordsStartingAt(const char* at) {
  const auto& exact = kBucketTables.Exact;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(at[i]); };
  return exact[0][byte(0)] & exact[1][byte(1)] & exact[2][byte(2)];
}

// Without vectors every place is a candidate, and the exact tables decide.
void MapCandidatesPortable(std::string_view stretch, std::uint64_t* places) {
  for (std::size_t word = 0; word * 64 < stretch.size(); ++word) places[word] = ~std::uint64_t{0};
}

#if defined(__SSE2__)

alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterLow = kBucketTables.Low[0];
alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterHigh = kBucketTables.High[0];
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterLow = kBucketTables.Low[1];
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterHigh = kBucketTables.High[1];
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterLow = kBucketTables.Low[2];
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterHigh = kBucketTables.High[2];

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

// Whether keyword k stands whole in the line at `at`, from where 16 bytes are readable: they are
// upper-cased exactly (only a to z change; shifted by 31 they are the 26 lowest signed bytes) and
// compared with the keyword.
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
  static Bits Zero() { return _mm_setzero_si128(); }
  static Bits Splat(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Bits Equal(Bits a, Bits b) { return _mm_cmpeq_epi8(a, b); }
  static Bits Both(Bits a, Bits b) { return _mm_and_si128(a, b); }
  static Bits Either(Bits a, Bits b) { return _mm_or_si128(a, b); }
  static Bits ShiftRight4(Bits v) { return _mm_srli_epi16(v, 4); }
  static Bits Shuffle(Bits table, Bits indexes) { return _mm_shuffle_epi8(table, indexes); }
  static std::uint32_t Mask(Bits v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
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

LineClassifier::CandidateScan ChosenScan(ScanWidth width) {
  __builtin_cpu_init();
  if (width == ScanWidth::Widest && __builtin_cpu_supports("avx2")) return avx2::MapCandidates;
  if (width != ScanWidth::Portable && __builtin_cpu_supports("ssse3")) {
    return ssse3::MapCandidates;
  }
  return MapCandidatesPortable;
}

#else

bool KeywordAt(std::string_view line, std::size_t at, std::size_t k) {
  const std::string_view text = kTallyKeywords[k].Text;
  if (at + text.size() > line.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpperCaseByte(line[at + i]) != text[i]) return false;
  }
  return true;
}

LineClassifier::CandidateScan ChosenScan(ScanWidth) {
  return MapCandidatesPortable;
}

#endif

// The keywords that stand whole at a place of the line, added to those found before.
KeywordSet ConfirmedAt(std::string_view line, std::size_t at, KeywordSet found) {
  for (KeywordSet keywords = KeywordsStartingAt(line.data() + at) & ~found; keywords != 0;
       keywords &= keywords - 1) {
    const auto k = static_cast<std::size_t>(std::countr_zero(keywords));
    if (KeywordAt(line, at, k)) found |= KeywordSet{1} << k;
  }
  return found;
}

}  // namespace

LineClassifier::LineClassifier(ScanWidth width) : scan_(ChosenScan(width)) {}

void LineClassifier::ClassifyLine(std::string_view line, CallTally& tally) {
  std::memcpy(copy_.data(), line.data(), line.size());
  const std::string_view copy(copy_.data(), line.size());
  ClassifyBufferedLines(std::span(&copy, 1), tally);
}

void LineClassifier::ClassifyBufferedLines(std::span<const std::string_view> lines,
                                           CallTally& tally) {
  if (lines.empty()) return;
  const char* stretch = lines.front().data();
  scan_(std::string_view(
            stretch, static_cast<std::size_t>(lines.back().data() + lines.back().size() - stretch)),
        places_.data());
  for (const std::string_view line : lines) ClassifyMapped(line, stretch, tally);
}

void LineClassifier::ClassifyMapped(std::string_view line, const char* stretch,
                                    CallTally& tally) const {
  KeywordSet found = 0;
  const auto from = static_cast<std::size_t>(line.data() - stretch);
  const std::size_t to = from + line.size();
  for (std::size_t place = from; place < to;) {
    const std::size_t bit = place % 64;
    const std::size_t count = std::min(64 - bit, to - place);
    std::uint64_t candidates = places_[place / 64] >> bit;
    if (count < 64) candidates &= (std::uint64_t{1} << count) - 1;
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t at = place - from + static_cast<std::size_t>(std::countr_zero(candidates));
      found = ConfirmedAt(line, at, found);
    }
    place += count;
  }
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
