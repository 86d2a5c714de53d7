#include "run/classify_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/cpu_features.h"
#include "platform/neon_bits.h"
#include "textio/text.h"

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

// No two keywords begin with the same three letters, so a place starts at most one of them.
constexpr bool FirstLettersDiffer() {
  for (std::size_t a = 0; a < kTallyKeywords.size(); ++a) {
    for (std::size_t b = a + 1; b < kTallyKeywords.size(); ++b) {
      if (kTallyKeywords[a].Text.substr(0, 3) == kTallyKeywords[b].Text.substr(0, 3)) return false;
    }
  }
  return true;
}
static_assert(FirstLettersDiffer());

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

// The number of bits set, counted without the processor's own instruction, which not every
// x86-64 processor has (the library's count would then be a call).
constexpr std::size_t CountOnes(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

// The keywords whose first three letters stand at `at` (of which three bytes are readable).
KeywordSet KeywordsStartingAt(const char* at) {
  const auto& exact = kBucketTables.Exact;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(at[i]); };
  return exact[0][byte(0)] & exact[1][byte(1)] & exact[2][byte(2)];
}

// The three exact tables in one: for each byte the keywords it may be the first letter of, in
// bits 0 to 10, the second letter of in bits 16 to 26 and the third of in bits 32 to 42.
constexpr std::size_t kLetterShift = 16;
static_assert(kTallyKeywords.size() <= kLetterShift);
constexpr std::array<std::uint64_t, 256> kLetterTable = [] {
  std::array<std::uint64_t, 256> table{};
  for (std::size_t c = 0; c < 256; ++c) {
    for (std::size_t i = 0; i < 3; ++i) {
      table[c] |= std::uint64_t{kBucketTables.Exact[i][c]} << (i * kLetterShift);
    }
  }
  return table;
}();

// Sets bit i of places when a keyword may start at stretch[i], for a stretch that kReadAhead
// readable bytes follow. Without vectors the exact tables mark the places, a look-up a byte and
// no branch: each byte's entry serves as the third, second and first letter in turn.
void MapCandidatesPortable(std::string_view stretch, std::uint64_t* places) {
  const auto entry = [](const char* at) { return kLetterTable[static_cast<std::uint8_t>(*at)]; };
  constexpr std::uint64_t kKeywords = (std::uint64_t{1} << kTallyKeywords.size()) - 1;
  for (std::size_t word = 0; word * 64 < stretch.size(); ++word) {
    const char* at = stretch.data() + word * 64;
    std::uint64_t first = entry(at);
    std::uint64_t second = entry(at + 1);
    const std::size_t count = std::min<std::size_t>(64, stretch.size() - word * 64);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t third = entry(at + i + 2);
      const std::uint64_t keywords =
          first & (second >> kLetterShift) & (third >> (2 * kLetterShift)) & kKeywords;
      bits |= std::uint64_t{keywords != 0} << i;
      first = second;
      second = third;
    }
    places[word] = bits;
  }
}

// Whether keyword k stands at `at`, from where 16 bytes are readable.
bool KeywordAtPortable(const char* at, std::size_t k) {
  const std::string_view text = kTallyKeywords[k].Text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (UpperCaseByte(at[i]) != text[i]) return false;
  }
  return true;
}

// Each form of the vector code is a scan that marks the candidate places and a comparison of a
// keyword with a candidate.
struct PortableForm {
  static constexpr auto MapCandidates = MapCandidatesPortable;
  static constexpr auto KeywordAt = KeywordAtPortable;
};

#if defined(TOLVAREK_X86_VECTORS) || defined(TOLVAREK_ARM_VECTORS)

alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterLow = kBucketTables.Low[0];
alignas(16) constexpr std::array<std::uint8_t, 16> kFirstLetterHigh = kBucketTables.High[0];
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterLow = kBucketTables.Low[1];
alignas(16) constexpr std::array<std::uint8_t, 16> kSecondLetterHigh = kBucketTables.High[1];
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterLow = kBucketTables.Low[2];
alignas(16) constexpr std::array<std::uint8_t, 16> kThirdLetterHigh = kBucketTables.High[2];

// Each keyword as a 16-byte pattern, and the lanes beyond its letters, all ones: a comparison
// with them added passes there whatever stands there.
struct KeywordPattern {
  alignas(16) std::array<char, 16> Bytes{};
  alignas(16) std::array<std::uint8_t, 16> Beyond{};
};

constexpr std::array<KeywordPattern, kTallyKeywords.size()> kPatterns = [] {
  std::array<KeywordPattern, kTallyKeywords.size()> patterns{};
  for (std::size_t k = 0; k < kTallyKeywords.size(); ++k) {
    const std::string_view text = kTallyKeywords[k].Text;
    std::copy(text.begin(), text.end(), patterns[k].Bytes.begin());
    std::fill(patterns[k].Beyond.begin() + static_cast<std::ptrdiff_t>(text.size()),
              patterns[k].Beyond.end(), std::uint8_t{0xFF});
  }
  return patterns;
}();

#endif

#if defined(TOLVAREK_X86_VECTORS)

// Whether keyword k stands at `at`, from where 16 bytes are readable: they are upper-cased
// exactly (only a to z change; shifted by 31 they are the 26 lowest signed bytes) and compared
// with the keyword.
bool KeywordAtSse2(const char* at, std::size_t k) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(31));
  const __m128i lower = _mm_cmpgt_epi8(_mm_set1_epi8(-128 + 26), shifted);
  const __m128i upper = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
  const auto pattern = [&](const auto& bytes16) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes16.data()));
  };
  const __m128i passed = _mm_or_si128(_mm_cmpeq_epi8(upper, pattern(kPatterns[k].Bytes)),
                                      pattern(kPatterns[k].Beyond));
  return _mm_movemask_epi8(passed) == 0xFFFF;
}

TOLVAREK_BEGIN_VECTOR_TARGET("ssse3")

namespace ssse3 {

struct Vector {
  using Bits = __m128i;
  static constexpr std::size_t kSize = sizeof(Bits);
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
  // Bit i of the word for lane i of the windows, one after the other.
  static std::uint64_t WordBits(const Bits (&windows)[64 / kSize]) {
    std::uint64_t bits = 0;
    for (std::size_t w = 0; w < std::size(windows); ++w) {
      bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(windows[w]))}
              << (w * kSize);
    }
    return bits;
  }
};

#include "run/keyword_scan.inc"

}  // namespace ssse3

TOLVAREK_END_VECTOR_TARGET()

TOLVAREK_BEGIN_VECTOR_TARGET("avx2")

namespace avx2 {

struct Vector {
  using Bits = __m256i;
  static constexpr std::size_t kSize = sizeof(Bits);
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
  static std::uint64_t WordBits(const Bits (&windows)[64 / kSize]) {
    const auto bits = [](Bits v) {
      return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(v))};
    };
    return bits(windows[0]) | bits(windows[1]) << 32;
  }
};

#include "run/keyword_scan.inc"

}  // namespace avx2

TOLVAREK_END_VECTOR_TARGET()

struct Sse2Form {
  static constexpr auto MapCandidates = MapCandidatesPortable;
  static constexpr auto KeywordAt = KeywordAtSse2;
};

struct Ssse3Form {
  static constexpr auto MapCandidates = ssse3::MapCandidates;
  static constexpr auto KeywordAt = KeywordAtSse2;
};

struct Avx2Form {
  static constexpr auto MapCandidates = avx2::MapCandidates;
  static constexpr auto KeywordAt = KeywordAtSse2;
};

#elif defined(TOLVAREK_ARM_VECTORS)

// Whether keyword k stands at `at`, from where 16 bytes are readable: a to z are upper-cased
// and the bytes compared with the keyword.
bool KeywordAtNeon(const char* at, std::size_t k) {
  const uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t*>(at));
  const uint8x16_t lower = vcltq_u8(vsubq_u8(bytes, vdupq_n_u8('a')), vdupq_n_u8(26));
  const uint8x16_t upper = vsubq_u8(bytes, vandq_u8(lower, vdupq_n_u8('a' - 'A')));
  const uint8x16_t pattern =
      vld1q_u8(reinterpret_cast<const std::uint8_t*>(kPatterns[k].Bytes.data()));
  const uint8x16_t passed =
      vorrq_u8(vceqq_u8(upper, pattern), vld1q_u8(kPatterns[k].Beyond.data()));
  return vminvq_u8(passed) == 0xFF;
}

namespace neon {

struct Vector {
  using Bits = uint8x16_t;
  static constexpr std::size_t kSize = sizeof(Bits);
  static Bits Load(const char* p) { return vld1q_u8(reinterpret_cast<const std::uint8_t*>(p)); }
  static Bits Load16(const char* p) { return Load(p); }
  static Bits Lanes(Bits lane) { return lane; }
  static Bits Zero() { return vdupq_n_u8(0); }
  static Bits Splat(int c) { return vdupq_n_u8(static_cast<std::uint8_t>(c)); }
  static Bits Equal(Bits a, Bits b) { return vceqq_u8(a, b); }
  static Bits Both(Bits a, Bits b) { return vandq_u8(a, b); }
  static Bits Either(Bits a, Bits b) { return vorrq_u8(a, b); }
  static Bits ShiftRight4(Bits v) { return vshrq_n_u8(v, 4); }
  // The indexes are nibbles, so the table look-up never meets the lanes' bounds.
  static Bits Shuffle(Bits table, Bits indexes) { return vqtbl1q_u8(table, indexes); }
  static std::uint64_t WordBits(const Bits (&windows)[64 / kSize]) {
    return LaneBits(windows[0], windows[1], windows[2], windows[3]);
  }
};

#include "run/keyword_scan.inc"

}  // namespace neon

struct NeonForm {
  static constexpr auto MapCandidates = neon::MapCandidates;
  static constexpr auto KeywordAt = KeywordAtNeon;
};

#endif

}  // namespace

const RoutineForms<LineClassifier::MappedClassification> LineClassifier::kForms {
  &LineClassifier::ClassifyMapped<PortableForm>,
#if defined(TOLVAREK_X86_VECTORS)
      &LineClassifier::ClassifyMapped<Sse2Form>, &LineClassifier::ClassifyMapped<Ssse3Form>,
      &LineClassifier::ClassifyMapped<Avx2Form>,
#elif defined(TOLVAREK_ARM_VECTORS)
      &LineClassifier::ClassifyMapped<NeonForm>,
#endif
};

LineClassifier::LineClassifier() : LineClassifier(HostCpuFeatures()) {}

LineClassifier::LineClassifier(const CpuFeatures& cpu) : classifyMapped_(ChooseForm(kForms, cpu)) {}

bool LineClassifier::ClassifyLine(std::string_view line, CallTally& tally) {
  std::memcpy(copy_.data(), line.data(), line.size());
  const std::string_view copy(copy_.data(), line.size());
  return (this->*classifyMapped_)(std::span(&copy, 1), tally).has_value();
}

std::optional<std::size_t> LineClassifier::ClassifyBufferedLines(
    std::span<const std::string_view> lines, CallTally& tally) {
  std::optional<std::size_t> dateLine;
  for (std::size_t first = 0; first < lines.size(); first += kLinesPerMap) {
    const std::optional<std::size_t> inMap = (this->*classifyMapped_)(
        lines.subspan(first, std::min(kLinesPerMap, lines.size() - first)), tally);
    if (inMap) dateLine = first + *inMap;
  }
  return dateLine;
}

// Every place of the stretch where a keyword may start is looked at once, in order, and counts
// for the line it lies in unless that line already counted the keyword.
template <class Form>
std::optional<std::size_t> LineClassifier::ClassifyMapped(std::span<const std::string_view> lines,
                                                          CallTally& tally) {
  const char* stretch = lines.front().data();
  const auto size = static_cast<std::size_t>(lines.back().data() + lines.back().size() - stretch);
  const std::size_t words = size / 64 + 1;
  Form::MapCandidates(std::string_view(stretch, size), places_.data());
  MapLines(lines, words);
  // Small, so that they start at no cost: a map holds at most kLinesPerMap lines.
  std::array<std::uint8_t, kTallyKeywords.size()> counts{};
  std::array<std::uint8_t, kTallyKeywords.size()> lastLine;
  lastLine.fill(kNoLine);
  for (std::size_t word = 0; word < words; ++word) {
    std::uint64_t candidates = places_[word];
    if (word + 1 == words) candidates &= (std::uint64_t{1} << (size % 64)) - 1;
    for (; candidates != 0; candidates &= candidates - 1) {
      const auto bit = static_cast<std::size_t>(std::countr_zero(candidates));
      const std::size_t at = word * 64 + bit;
      const KeywordSet keyword = KeywordsStartingAt(stretch + at);
      if (keyword == 0) continue;
      const auto k = static_cast<std::size_t>(std::countr_zero(keyword));
      const std::size_t line = LineAt(word, bit);
      const bool found =
          at + kTallyKeywords[k].Text.size() <= lineEnds_[line] && Form::KeywordAt(stretch + at, k);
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
