#include "textio/print_column.h"

#include <algorithm>

#include "platform/cpu_features.h"

namespace tolvarek {

namespace {

constexpr char kLastControlCode = 31;

bool IsControlByte(char c) {
  return !TakesColumn(static_cast<std::uint8_t>(c));
}

bool HasControlBytesPortable(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), IsControlByte);
}

#if defined(TOLVAREK_X86_VECTORS)
bool HasControlByte(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(kLastControlCode)), block);
  return _mm_movemask_epi8(low) != 0;
}
#elif defined(TOLVAREK_ARM_VECTORS)
bool HasControlByte(const char* bytes) {
  return vminvq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes))) <= kLastControlCode;
}
#endif

#if defined(TOLVAREK_X86_VECTORS) || defined(TOLVAREK_ARM_VECTORS)
// Looks at 16 bytes at a time, the last 16 overlapping those before.
bool HasControlBytesVector(std::string_view bytes) {
  constexpr std::size_t kBlock = 16;
  if (bytes.size() < kBlock) return HasControlBytesPortable(bytes);
  for (std::size_t at = 0; at + kBlock <= bytes.size(); at += kBlock) {
    if (HasControlByte(bytes.data() + at)) return true;
  }
  return HasControlByte(bytes.data() + bytes.size() - kBlock);
}
constexpr RoutineForms<bool (*)(std::string_view)> kForms{HasControlBytesPortable,
                                                          HasControlBytesVector};
#else
constexpr RoutineForms<bool (*)(std::string_view)> kForms{HasControlBytesPortable};
#endif

bool HasControlBytes(std::string_view bytes) {
  static const auto has = ChooseForm(kForms, HostCpuFeatures());
  return has(bytes);
}

}  // namespace

int ColumnAfter(int column, std::string_view bytes) {
  if (!HasControlBytes(bytes)) return column + static_cast<int>(bytes.size());
  for (const char c : bytes) column = ColumnAfterByte(column, static_cast<std::uint8_t>(c));
  return column;
}

}  // namespace tolvarek
