#pragma once

#include <cstddef>
#include <string_view>

namespace tolvarek {

// The bytes that a line or field read must stop at: CR, LF, NUL and Ctrl-Z. Everything between
// them is copied as it stands, so finding them fast is most of the speed of reading a log.
inline constexpr char kCtrlZ = 26;

constexpr bool IsSpecialByte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kCtrlZ;
}

// The position of the first special byte, bytes.size() when there is none. Looks at 16 bytes at
// a time with SSE2 where the processor has it.
std::size_t FindSpecialByte(std::string_view bytes);
// The same with 8 bytes at a time in ordinary integers (the tail of the above, and the whole
// search on processors without SSE2).
std::size_t FindSpecialBytePortable(std::string_view bytes);

}  // namespace tolvarek
