#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvarek {

// Windows names its files, and its console shows its text, in UTF-16; the program's own texts are
// UTF-8 (the glyphs of code page 437, host names).

// Text that is not UTF-8 comes out with U+FFFD in place of what could not be read.
std::wstring WideOfUtf8(std::string_view utf8);
// Nothing for UTF-16 that does not encode characters (a lone surrogate in a host name).
std::optional<std::string> Utf8OfWide(std::wstring_view wide);

}  // namespace tolvarek
