#include "base/vector/special_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/vector/cpu_features.h"
#include "base/vector/neon_bits.h"

namespace tolvarek {

namespace {

// Without vector code the bytes are looked at eight at a time in a 64-bit word, byte i of the
// word (from its lowest bits up) being byte i of the text, whatever the processor's byte order.
// Each test below leaves the high bit of every byte it is true of, exactly: no byte's result
// borrows from or carries into its neighbour's.
constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t LoadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Bytes below `limit` (at most 128): their low seven bits plus 128 - limit stay below 128, and
// their own high bit is clear.
constexpr std::uint64_t BytesBelow(std::uint64_t word, unsigned char limit) {
  return ~(((word & kLowSevenBits) + kLowBits * (128u - limit)) | word) & kHighBits;
}

constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char value) {
  return BytesBelow(word ^ (kLowBits * value), 1);
}

constexpr std::uint64_t SpecialBytes(std::uint64_t word) {
  return BytesEqual(word, '\r') | BytesEqual(word, '\n') | BytesEqual(word, '\0') |
         BytesEqual(word, kCtrlZ);
}

// Bit i for the high bit of byte i: the multiplication moves the bit of byte i to bit 56 + i,
// and no two of its partial products meet.
constexpr std::uint64_t GatheredHighBits(std::uint64_t highBits) {
  return ((highBits >> 7) * 0x0102040810204080u) >> 56;
}

SpecialByteMap MapSpecialBytesPortable(const char* bytes) {
  SpecialByteMap map;
  for (unsigned shift = 0; shift < kMapBytes; shift += sizeof(std::uint64_t)) {
    const std::uint64_t word = LoadWord(bytes + shift);
    map.CarriageReturns |= GatheredHighBits(BytesEqual(word, '\r')) << shift;
    map.LineFeeds |= GatheredHighBits(BytesEqual(word, '\n')) << shift;
    map.LowBytes |= GatheredHighBits(BytesBelow(word, kCtrlZ + 1)) << shift;
  }
  return map;
}

// The sweep of CountCrLfLines and SweepCrLfLines with the maps that map makes, written once and
// inlined into the functions of each vector width. take is given the place of each piece and its
// line ends, and says whether the sweep goes on.
template <typename Map, typename Take>
[[gnu::always_inline]] inline LineEnds SweepWith(std::string_view bytes, std::size_t longestLine,
                                                 Map map, Take take) {
  LineEnds swept;
  std::uint64_t crBefore = 0;
  for (std::size_t at = 0; at + kMapBytes <= bytes.size(); at += kMapBytes) {
    const SpecialByteMap piece = map(bytes.data() + at);
    if (piece.LowBytes != (piece.CarriageReturns | piece.LineFeeds) ||
        piece.LineFeeds != ((piece.CarriageReturns << 1) | crBefore)) {
      break;
    }
    if (piece.LineFeeds != 0) {
      // Only the first line that ends in a piece can be longer than a piece.
      const auto firstEnd = at + static_cast<std::size_t>(std::countr_zero(piece.LineFeeds));
      if (firstEnd - 1 - swept.End > longestLine || !take(at, piece.LineFeeds, swept)) break;
    }
    crBefore = piece.CarriageReturns >> (kMapBytes - 1);
  }
  return swept;
}

// Each the take of one of the two sweeps.
[[gnu::always_inline]] inline bool CountLines(std::size_t at, std::uint64_t lineFeeds,
                                              LineEnds& swept) {
  swept.Count += static_cast<std::size_t>(std::popcount(lineFeeds));
  swept.End = at + kMapBytes - static_cast<std::size_t>(std::countl_zero(lineFeeds));
  return true;
}

struct TakeLines {
  std::string_view Bytes;
  std::span<std::string_view> Lines;

  [[gnu::always_inline]] bool operator()(std::size_t at, std::uint64_t lineFeeds,
                                         LineEnds& swept) const {
    for (; lineFeeds != 0; lineFeeds &= lineFeeds - 1) {
      if (swept.Count == Lines.size()) return false;
      const std::size_t lineFeed = at + static_cast<std::size_t>(std::countr_zero(lineFeeds));
      Lines[swept.Count++] = Bytes.substr(swept.End, lineFeed - 1 - swept.End);
      swept.End = lineFeed + 1;
    }
    return swept.Count < Lines.size();
  }
};

// The two sweeps with the maps of one form (for the forms that need no target of their own).
template <SpecialByteMap (*Map)(const char*)>
LineEnds CountLinesWith(std::string_view bytes, std::size_t longestLine) {
  return SweepWith(bytes, longestLine, Map, CountLines);
}

template <SpecialByteMap (*Map)(const char*)>
LineEnds TakeLinesWith(std::string_view bytes, std::size_t longestLine,
                       std::span<std::string_view> lines) {
  return SweepWith(bytes, longestLine, Map, TakeLines{bytes, lines});
}

}  // namespace

std::size_t FindSpecialByte(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    const std::uint64_t special = SpecialBytes(LoadWord(bytes.data() + at));
    if (special != 0) return at + static_cast<std::size_t>(std::countr_zero(special)) / 8;
  }
  while (at < bytes.size() && !IsSpecialByte(bytes[at])) ++at;
  return at;
}

#if defined(TOLVAREK_X86_VECTORS)

namespace {

__m128i Load(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

unsigned Mask(__m128i hits) {
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// The bytes below 27: those that are their own minimum with 26.
unsigned LowByteMask(__m128i block) {
  const __m128i highestSpecial = _mm_set1_epi8(kCtrlZ);
  return Mask(_mm_cmpeq_epi8(_mm_min_epu8(block, highestSpecial), block));
}

[[gnu::always_inline]] inline SpecialByteMap MapSpecialBytesSse2(const char* bytes) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  SpecialByteMap map;
  for (unsigned shift = 0; shift < kMapBytes; shift += sizeof(__m128i)) {
    const __m128i block = Load(bytes + shift);
    map.CarriageReturns |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, cr))} << shift;
    map.LineFeeds |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, lf))} << shift;
    map.LowBytes |= std::uint64_t{LowByteMask(block)} << shift;
  }
  return map;
}

TOLVAREK_BEGIN_VECTOR_TARGET("avx2")

// Two 32-byte halves instead of four 16-byte quarters: half the comparisons and masks.
[[gnu::always_inline]] inline SpecialByteMap MapPieceAvx2(const char* bytes) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i highestSpecial = _mm256_set1_epi8(kCtrlZ);
  const auto maps = [&](const char* half) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(half));
    const auto mask = [](__m256i hits) {
      return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hits))};
    };
    return SpecialByteMap{mask(_mm256_cmpeq_epi8(block, cr)), mask(_mm256_cmpeq_epi8(block, lf)),
                          mask(_mm256_cmpeq_epi8(_mm256_min_epu8(block, highestSpecial), block))};
  };
  const SpecialByteMap low = maps(bytes);
  const SpecialByteMap high = maps(bytes + sizeof(__m256i));
  return {low.CarriageReturns | high.CarriageReturns << 32, low.LineFeeds | high.LineFeeds << 32,
          low.LowBytes | high.LowBytes << 32};
}

SpecialByteMap MapSpecialBytesAvx2(const char* bytes) {
  return MapPieceAvx2(bytes);
}

const auto kMapPieceAvx2 = [](const char* piece) { return MapPieceAvx2(piece); };

LineEnds CountCrLfLinesAvx2(std::string_view bytes, std::size_t longestLine) {
  return SweepWith(bytes, longestLine, kMapPieceAvx2, CountLines);
}

LineEnds SweepCrLfLinesAvx2(std::string_view bytes, std::size_t longestLine,
                            std::span<std::string_view> lines) {
  return SweepWith(bytes, longestLine, kMapPieceAvx2, TakeLines{bytes, lines});
}

TOLVAREK_END_VECTOR_TARGET()

}  // namespace

#elif defined(TOLVAREK_ARM_VECTORS)

namespace {

uint8x16_t Load(const char* bytes) {
  return vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes));
}

// As on x86: one comparison finds the bytes below 27, the candidates for a special byte.
uint8x16_t LowBytes(uint8x16_t block) {
  return vcleq_u8(block, vdupq_n_u8(kCtrlZ));
}

[[gnu::always_inline]] inline SpecialByteMap MapSpecialBytesNeon(const char* bytes) {
  const uint8x16_t cr = vdupq_n_u8('\r');
  const uint8x16_t lf = vdupq_n_u8('\n');
  const uint8x16_t a = Load(bytes), b = Load(bytes + 16), c = Load(bytes + 32),
                   d = Load(bytes + 48);
  return {LaneBits(vceqq_u8(a, cr), vceqq_u8(b, cr), vceqq_u8(c, cr), vceqq_u8(d, cr)),
          LaneBits(vceqq_u8(a, lf), vceqq_u8(b, lf), vceqq_u8(c, lf), vceqq_u8(d, lf)),
          LaneBits(LowBytes(a), LowBytes(b), LowBytes(c), LowBytes(d))};
}

}  // namespace

#endif

namespace {

using MapFunction = SpecialByteMap (*)(const char* bytes);
using CountFunction = LineEnds (*)(std::string_view bytes, std::size_t longestLine);
using SweepFunction = LineEnds (*)(std::string_view bytes, std::size_t longestLine,
                                   std::span<std::string_view> lines);

#if defined(TOLVAREK_X86_VECTORS)
constexpr RoutineForms<MapFunction> kMapForms{MapSpecialBytesPortable, MapSpecialBytesSse2, nullptr,
                                              MapSpecialBytesAvx2};
constexpr RoutineForms<CountFunction> kCountForms{CountLinesWith<MapSpecialBytesPortable>,
                                                  CountLinesWith<MapSpecialBytesSse2>, nullptr,
                                                  CountCrLfLinesAvx2};
constexpr RoutineForms<SweepFunction> kSweepForms{TakeLinesWith<MapSpecialBytesPortable>,
                                                  TakeLinesWith<MapSpecialBytesSse2>, nullptr,
                                                  SweepCrLfLinesAvx2};
#elif defined(TOLVAREK_ARM_VECTORS)
constexpr RoutineForms<MapFunction> kMapForms{MapSpecialBytesPortable, MapSpecialBytesNeon};
constexpr RoutineForms<CountFunction> kCountForms{CountLinesWith<MapSpecialBytesPortable>,
                                                  CountLinesWith<MapSpecialBytesNeon>};
constexpr RoutineForms<SweepFunction> kSweepForms{TakeLinesWith<MapSpecialBytesPortable>,
                                                  TakeLinesWith<MapSpecialBytesNeon>};
#else
constexpr RoutineForms<MapFunction> kMapForms{MapSpecialBytesPortable};
constexpr RoutineForms<CountFunction> kCountForms{CountLinesWith<MapSpecialBytesPortable>};
constexpr RoutineForms<SweepFunction> kSweepForms{TakeLinesWith<MapSpecialBytesPortable>};
#endif

}  // namespace

SpecialByteMap MapSpecialBytes(const char* bytes, const CpuFeatures& cpu) {
  return ChooseForm(kMapForms, cpu)(bytes);
}

LineEnds CountCrLfLines(std::string_view bytes, std::size_t longestLine, const CpuFeatures& cpu) {
  return ChooseForm(kCountForms, cpu)(bytes, longestLine);
}

LineEnds SweepCrLfLines(std::string_view bytes, std::size_t longestLine,
                        std::span<std::string_view> lines, const CpuFeatures& cpu) {
  return ChooseForm(kSweepForms, cpu)(bytes, longestLine, lines);
}

}  // namespace tolvarek
