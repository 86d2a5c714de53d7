#include "textio/print_column.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolvarek {

namespace {

constexpr char kLastControlCode = 31;

bool IsControlByte(char c) {
  return !TakesColumn(static_cast<std::uint8_t>(c));
}

#if defined(__SSE2__)

bool HasControlByte(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(kLastControlCode)), block);
  return _mm_movemask_epi8(low) != 0;
}

// Looks at 16 bytes at a time, the last 16 overlapping those before.
bool HasControlBytes(std::string_view bytes) {
  constexpr std::size_t kBlock = sizeof(__m128i);
  if (bytes.size() < kBlock) {
    return std::any_of(bytes.begin(), bytes.end(), IsControlByte);
  }
  for (std::size_t at = 0; at + kBlock <= bytes.size(); at += kBlock) {
    if (HasControlByte(bytes.data() + at)) return true;
  }
  return HasControlByte(bytes.data() + bytes.size() - kBlock);
}

#else

bool HasControlBytes(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), IsControlByte);
}

#endif

}  // namespace

int ColumnAfter(int column, std::string_view bytes) {
  if (!HasControlBytes(bytes)) return column + static_cast<int>(bytes.size());
  for (const char c : bytes) column = ColumnAfterByte(column, static_cast<std::uint8_t>(c));
  return column;
}

}  // namespace tolvarek
