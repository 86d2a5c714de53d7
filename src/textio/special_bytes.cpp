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

#if defined(__SSE2__)

std::size_t FindSpecialByte(std::string_view bytes) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  std::size_t at = 0;
  for (; at + sizeof(__m128i) <= bytes.size(); at += sizeof(__m128i)) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, nul), _mm_cmpeq_epi8(block, ctrlZ)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    if (mask != 0) return at + static_cast<std::size_t>(std::countr_zero(mask));
  }
  return at + FindSpecialBytePortable(bytes.substr(at));
}

#else

std::size_t FindSpecialByte(std::string_view bytes) {
  return FindSpecialBytePortable(bytes);
}

#endif

}  // namespace tolvarek
