/*
 * Marks in a bitmap the places of a stretch where a word of a WordTable may begin, 64 places to
 * each 64-bit word. The portable scan goes byte by byte through the Letters table; each vector
 * scan comes from one shared include, compiled against the Vector type of the namespace around it.
 * The build's platform settles which scans exist, and MapWordStarts picks one by `cpu` at run
 * time, then trims its last word. Scans read beyond the stretch, so the caller keeps
 * kWordMapReadAhead bytes readable after it.
 */
#include "base/vector/word_search.h"

#include <algorithm>
#include <cstdint>

#include "base/vector/cpu_features.h"
#include "base/vector/neon_bits.h"

namespace tolvarek {

namespace {

// Sets bit i of places where a word's first three bytes stand at stretch[i]. Without vectors the
// letter table marks the places, a look-up a byte and no branch: each byte's entry serves as the
// third, second and first byte in turn.
void MapStartsPortable(const WordTable& words, std::string_view stretch, std::uint64_t* places) {
  // The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
  const auto entry = [&](const char* at) { return words.Letters[static_cast<std::uint8_t>(*at)]; };
  for (std::size_t word = 0; word * 64 < stretch.size(); ++word) {
    const char* at = stretch.data() + word * 64;
    // Each map word loads its first two entries anew, so even a one-byte stretch has the two bytes
    // after it read.
    std::uint64_t first = entry(at);
    std::uint64_t second = entry(at + 1);
    const std::size_t count = std::min<std::size_t>(64, stretch.size() - word * 64);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t third = entry(at + i + 2);
      // The shifts bring all three roles down to bits 0 to 15, so a bit survives only if one and
      // the same word agrees in all three. With "ABC" as word 0, 'a' gives bit 0, 'b' bit 16 and
      // 'c' bit 32, and all meet at bit 0.
      const std::uint64_t starting = first & (second >> WordTable::kLetterShift) &
                                     (third >> (2 * WordTable::kLetterShift)) &
                                     WordTable::kAllWords;
      bits |= std::uint64_t{starting != 0} << i;
      first = second;
      second = third;
    }
    // Stored whole rather than merged, so the caller need not clear the map first.
    places[word] = bits;
  }
}

}  // namespace

#if defined(TOLVAREK_X86_VECTORS)

TOLVAREK_BEGIN_VECTOR_TARGET("ssse3")

namespace ssse3 {
namespace {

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
  // The shift works on 16-bit lanes, so bits cross between neighbours: bytes 0x41, 0x62 become
  // 0x24, 0x06. Only the low nibble of each byte is meaningful until the rest is masked off.
  static Bits ShiftRight4(Bits v) { return _mm_srli_epi16(v, 4); }
  static Bits Shuffle(Bits table, Bits indexes) { return _mm_shuffle_epi8(table, indexes); }
  // Bit i of the word for lane i of the windows, one after the other.
  static std::uint64_t WordBits(const Bits (&windows)[64 / kSize]) {
    std::uint64_t bits = 0;
    for (std::size_t w = 0; w < std::size(windows); ++w) {
      // Widened before the shift, since the last window moves up by 48, more than an int holds.
      bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(windows[w]))}
              << (w * kSize);
    }
    return bits;
  }
};

#include "base/vector/word_scan.inc"

}  // namespace
}  // namespace ssse3

TOLVAREK_END_VECTOR_TARGET()

TOLVAREK_BEGIN_VECTOR_TARGET("avx2")

namespace avx2 {
namespace {

struct Vector {
  using Bits = __m256i;
  static constexpr std::size_t kSize = sizeof(Bits);
  static Bits Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Bits*>(p)); }
  // An aligned load: p must be a multiple of 16, as the rows of the table's Low and High are.
  static __m128i Load16(const char* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  }
  // The 256-bit shuffle looks up each half in its own 16 bytes, so both halves need the same
  // table.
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
      // Without the unsigned step a set lane 31 would make the int negative and fill the upper 32
      // bits with ones.
      return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(v))};
    };
    return bits(windows[0]) | bits(windows[1]) << 32;
  }
};

#include "base/vector/word_scan.inc"

}  // namespace
}  // namespace avx2

TOLVAREK_END_VECTOR_TARGET()

#elif defined(TOLVAREK_ARM_VECTORS)

namespace neon {
namespace {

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
  // Shifts each byte on its own, so the high nibble arrives with zeros above it.
  static Bits ShiftRight4(Bits v) { return vshrq_n_u8(v, 4); }
  // The indexes are nibbles, so the table look-up never meets the lanes' bounds.
  static Bits Shuffle(Bits table, Bits indexes) { return vqtbl1q_u8(table, indexes); }
  static std::uint64_t WordBits(const Bits (&windows)[64 / kSize]) {
    return LaneBits(windows[0], windows[1], windows[2], windows[3]);
  }
};

#include "base/vector/word_scan.inc"

}  // namespace
}  // namespace neon

#endif

namespace {

using MapFunction = void (*)(const WordTable& words, std::string_view stretch,
                             std::uint64_t* places);

#if defined(TOLVAREK_X86_VECTORS)
// Forms go by position; the null holds the place of a level that has no scan of its own here.
constexpr RoutineForms<MapFunction> kForms{MapStartsPortable, nullptr, ssse3::MapStarts,
                                           avx2::MapStarts};
#elif defined(TOLVAREK_ARM_VECTORS)
constexpr RoutineForms<MapFunction> kForms{MapStartsPortable, neon::MapStarts};
#else
constexpr RoutineForms<MapFunction> kForms{MapStartsPortable};
#endif

}  // namespace

// The vector scans map a few bytes past the stretch's end too.
void MapWordStarts(const WordTable& words, std::string_view stretch, std::uint64_t* places,
                   const CpuFeatures& cpu) {
  ChooseForm(kForms, cpu)(words, stretch, places);
  if (stretch.size() % 64 != 0) {
    // For 70 bytes this keeps the low 6 bits of places[1]. A multiple of 64, zero included, must
    // skip it, as that index lies past the map's last word.
    places[stretch.size() / 64] &= (std::uint64_t{1} << (stretch.size() % 64)) - 1;
  }
}

}  // namespace tolvarek
