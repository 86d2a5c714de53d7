/*
 * Finds CR, LF, NUL and Ctrl-Z in bytes and turns runs of plain CR LF lines into counts or views.
 * A search gives one position; a map gives one bit for each byte of a piece of kMapBytes, and the
 * sweeps work on whole pieces through such maps. A sweep stops at the first piece it cannot take
 * whole, and a tail shorter than a piece is not looked at, so End tells how far the taken lines
 * reach. In an SSE2 build kHasAvx2 picks the wider maps and sweeps at run time, with the same
 * answers.
 */
#include "textio/special_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/vector_target.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tolvarek {

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether any of the eight bytes of word equals value. The answer is exact; only which byte it
// was could not be told from it, so the caller looks at the eight bytes again.
constexpr bool HasByte(std::uint64_t word, unsigned char value) {
  // The product repeats value in all eight bytes, so the XOR leaves a zero byte exactly where word
  // holds value.
  const std::uint64_t x = word ^ (kLowBits * value);
  // Taking 1 from a zero byte borrows and sets its high bit; ~x drops bytes whose high bit was set
  // before. The borrow can also mark a 0x01 just above a zero byte, which is why the place is not
  // certain.
  return ((x - kLowBits) & ~x & kHighBits) != 0;
}

constexpr bool HasSpecialByte(std::uint64_t word) {
  return HasByte(word, '\r') || HasByte(word, '\n') || HasByte(word, '\0') || HasByte(word, kCtrlZ);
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
    // Two tests for the whole piece: no byte up to 26 other than CR and LF (a tab stops the sweep
    // too), and an LF right after each CR and nowhere else. A CR in the last byte is shifted out
    // here, so crBefore carries it to bit 0 of the next piece.
    if (piece.LowBytes != (piece.CarriageReturns | piece.LineFeeds) ||
        piece.LineFeeds != ((piece.CarriageReturns << 1) | crBefore)) {
      break;
    }
    if (piece.LineFeeds != 0) {
      // Only the first line that ends in a piece can be longer than a piece.
      const auto firstEnd = at + static_cast<std::size_t>(std::countr_zero(piece.LineFeeds));
      // The CR stands at firstEnd - 1, so this is the line's length without its ending. It cannot
      // wrap below zero, because that CR lies at or after End.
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
  // One past the last LF: with at 64 and the last LF at bit 10, 53 zeros lead, and 64 + 64 - 53 is
  // 75.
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
      // The views point into Bytes, which must outlive them. For "ab\r\n" at the start the LF is
      // at 3, so the line is 3 - 1 - 0 = 2 bytes long and End becomes 4.
      Lines[swept.Count++] = Bytes.substr(swept.End, lineFeed - 1 - swept.End);
      swept.End = lineFeed + 1;
    }
    // Full Lines end the sweep here, with Count and End still matching the last line stored.
    return swept.Count < Lines.size();
  }
};

}  // namespace

std::size_t FindSpecialBytePortable(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (HasSpecialByte(word)) break;
  }
  while (at < bytes.size() && !IsSpecialByte(bytes[at])) ++at;
  // The loop above only says that a word holds a special byte; the byte steps find which, and also
  // cover a tail under eight bytes.
  return at;
}

SpecialByteMap MapSpecialBytesPortable(const char* bytes) {
  SpecialByteMap map;
  for (std::size_t i = 0; i < kMapBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (bytes[i] == '\r') map.CarriageReturns |= bit;
    if (bytes[i] == '\n') map.LineFeeds |= bit;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as low.
    if (static_cast<unsigned char>(bytes[i]) <= kCtrlZ) map.LowBytes |= bit;
  }
  return map;
}

LineEnds CountCrLfLinesPortable(std::string_view bytes, std::size_t longestLine) {
  return SweepWith(bytes, longestLine, MapSpecialBytesPortable, CountLines);
}

LineEnds SweepCrLfLinesPortable(std::string_view bytes, std::size_t longestLine,
                                std::span<std::string_view> lines) {
  return SweepWith(bytes, longestLine, MapSpecialBytesPortable, TakeLines{bytes, lines});
}

#if defined(__SSE2__)

namespace {

__m128i Load(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

unsigned Mask(__m128i hits) {
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Every special byte is below 27, and the bytes of a log seldom are otherwise: one comparison
// finds the candidates, and only they are looked at closely.
unsigned LowByteMask(__m128i block) {
  const __m128i highestSpecial = _mm_set1_epi8(kCtrlZ);
  // A byte equals its unsigned minimum with 26 only when it is at most 26: 9 stays 9 and is a
  // candidate, while 27 and 0x8D become 26 and are not.
  return Mask(_mm_cmpeq_epi8(_mm_min_epu8(block, highestSpecial), block));
}

[[gnu::always_inline]] inline SpecialByteMap MapSpecialBytesSse2(const char* bytes) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  SpecialByteMap map;
  for (unsigned shift = 0; shift < kMapBytes; shift += sizeof(__m128i)) {
    const __m128i block = Load(bytes + shift);
    // Widened to 64 bits before the shift, since the last block moves its mask up by 48.
    map.CarriageReturns |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, cr))} << shift;
    map.LineFeeds |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, lf))} << shift;
    map.LowBytes |= std::uint64_t{LowByteMask(block)} << shift;
  }
  return map;
}

const auto kMapPieceSse2 = [](const char* piece) { return MapSpecialBytesSse2(piece); };

// These instructions fault on a processor without AVX2, so callers must test kHasAvx2 first.
TOLVAREK_BEGIN_VECTOR_TARGET("avx2")

// Two 32-byte halves instead of four 16-byte quarters: half the comparisons and masks.
[[gnu::always_inline]] inline SpecialByteMap MapPieceAvx2(const char* bytes) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i highestSpecial = _mm256_set1_epi8(kCtrlZ);
  const auto maps = [&](const char* half) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(half));
    const auto mask = [](__m256i hits) {
      // The mask comes as an int; going through 32 unsigned bits keeps a hit in byte 31 from
      // spreading its sign over the upper half.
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

const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

}  // namespace

std::size_t FindSpecialByte(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(__m128i) <= bytes.size(); at += sizeof(__m128i)) {
    for (unsigned mask = LowByteMask(Load(bytes.data() + at)); mask != 0; mask &= mask - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(mask));
      // Candidates come in rising order, so the first that passes is the answer; a tab, for one,
      // is passed over.
      if (IsSpecialByte(bytes[candidate])) return candidate;
    }
  }
  // The tail is searched from its own start, so at is added back: 20 plain bytes give 16 + 4, the
  // size, meaning none found.
  return at + FindSpecialBytePortable(bytes.substr(at));
}

SpecialByteMap MapSpecialBytes(const char* bytes) {
  return kHasAvx2 ? MapSpecialBytesAvx2(bytes) : MapSpecialBytesSse2(bytes);
}

LineEnds CountCrLfLines(std::string_view bytes, std::size_t longestLine) {
  if (kHasAvx2) return CountCrLfLinesAvx2(bytes, longestLine);
  return SweepWith(bytes, longestLine, kMapPieceSse2, CountLines);
}

LineEnds SweepCrLfLines(std::string_view bytes, std::size_t longestLine,
                        std::span<std::string_view> lines) {
  if (kHasAvx2) return SweepCrLfLinesAvx2(bytes, longestLine, lines);
  return SweepWith(bytes, longestLine, kMapPieceSse2, TakeLines{bytes, lines});
}

#else

std::size_t FindSpecialByte(std::string_view bytes) {
  return FindSpecialBytePortable(bytes);
}

SpecialByteMap MapSpecialBytes(const char* bytes) {
  return MapSpecialBytesPortable(bytes);
}

LineEnds CountCrLfLines(std::string_view bytes, std::size_t longestLine) {
  return CountCrLfLinesPortable(bytes, longestLine);
}

LineEnds SweepCrLfLines(std::string_view bytes, std::size_t longestLine,
                        std::span<std::string_view> lines) {
  return SweepCrLfLinesPortable(bytes, longestLine, lines);
}

#endif

}  // namespace tolvarek
