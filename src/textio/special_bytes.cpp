#include "textio/special_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvarek {

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Whether any of the eight bytes of word equals value. The answer is exact; only which byte it
// was could not be told from it, so the caller looks at the eight bytes again.
constexpr bool HasByte(std::uint64_t word, unsigned char value) {
  const std::uint64_t x = word ^ (kLowBits * value);
  return ((x - kLowBits) & ~x & kHighBits) != 0;
}

constexpr bool HasSpecialByte(std::uint64_t word) {
  return HasByte(word, '\r') || HasByte(word, '\n') || HasByte(word, '\0') || HasByte(word, kCtrlZ);
}

}  // namespace

std::size_t FindSpecialBytePortable(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if (HasSpecialByte(word)) break;
  }
  while (at < bytes.size() && !IsSpecialByte(bytes[at])) ++at;
  return at;
}

std::uint64_t MapLowBytesPortable(const char* bytes) {
  std::uint64_t low = 0;
  for (std::size_t i = 0; i < kMapBytes; ++i) {
    if (static_cast<unsigned char>(bytes[i]) <= kCtrlZ) low |= std::uint64_t{1} << i;
  }
  return low;
}

SpecialByteMap MapSpecialBytesPortable(const char* bytes) {
  SpecialByteMap map;
  for (std::size_t i = 0; i < kMapBytes; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (bytes[i] == '\r') map.CarriageReturns |= bit;
    if (bytes[i] == '\n') map.LineFeeds |= bit;
    if (bytes[i] == '\0' || bytes[i] == kCtrlZ) map.NulsAndCtrlZs |= bit;
  }
  return map;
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
  return Mask(_mm_cmpeq_epi8(_mm_min_epu8(block, highestSpecial), block));
}

}  // namespace

std::size_t FindSpecialByte(std::string_view bytes) {
  std::size_t at = 0;
  for (; at + sizeof(__m128i) <= bytes.size(); at += sizeof(__m128i)) {
    for (unsigned mask = LowByteMask(Load(bytes.data() + at)); mask != 0; mask &= mask - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(mask));
      if (IsSpecialByte(bytes[candidate])) return candidate;
    }
  }
  return at + FindSpecialBytePortable(bytes.substr(at));
}

std::uint64_t MapLowBytes(const char* bytes) {
  std::uint64_t low = 0;
  for (std::size_t i = 0; i < kMapBytes / sizeof(__m128i); ++i) {
    const unsigned shift = static_cast<unsigned>(i * sizeof(__m128i));
    low |= std::uint64_t{LowByteMask(Load(bytes + i * sizeof(__m128i)))} << shift;
  }
  return low;
}

SpecialByteMap MapSpecialBytes(const char* bytes) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  SpecialByteMap map;
  for (std::size_t i = 0; i < kMapBytes / sizeof(__m128i); ++i) {
    const __m128i block = Load(bytes + i * sizeof(__m128i));
    const unsigned shift = static_cast<unsigned>(i * sizeof(__m128i));
    map.CarriageReturns |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, cr))} << shift;
    map.LineFeeds |= std::uint64_t{Mask(_mm_cmpeq_epi8(block, lf))} << shift;
    const __m128i nulOrCtrlZ =
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_setzero_si128()), _mm_cmpeq_epi8(block, ctrlZ));
    map.NulsAndCtrlZs |= std::uint64_t{Mask(nulOrCtrlZ)} << shift;
  }
  return map;
}

#else

std::size_t FindSpecialByte(std::string_view bytes) {
  return FindSpecialBytePortable(bytes);
}

std::uint64_t MapLowBytes(const char* bytes) {
  return MapLowBytesPortable(bytes);
}

SpecialByteMap MapSpecialBytes(const char* bytes) {
  return MapSpecialBytesPortable(bytes);
}

#endif

}  // namespace tolvarek
