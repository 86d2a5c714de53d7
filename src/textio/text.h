#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/upper_case_byte.h"

namespace tolvarek {

// Texts are strings of single code page 437 bytes, at most this long.
inline constexpr std::size_t kMaxTextLength = 32767;

// A copy in which only a to z become A to Z.
std::string UpperCase(std::string_view text);
// 1-based position of the first occurrence of pattern in text, 0 when there is none. An empty
// text gives 0; an empty pattern in a non-empty text gives 1.
std::int64_t FindText(std::string_view text, std::string_view pattern);
// At most count characters from the 1-based start; error 5 for a start below 1 or a negative
// count.
std::string MidText(std::string_view text, std::int64_t start, std::int64_t count);
// A one-character text of the code; error 5 outside 0 to 255.
std::string CharText(int code);
// a followed by b; error 5 when the result would pass kMaxTextLength.
std::string JoinText(std::string_view a, std::string_view b);

}  // namespace tolvarek
