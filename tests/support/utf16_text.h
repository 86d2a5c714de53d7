#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// UTF-8 text as UTF-16 with its byte-order mark, as Windows PowerShell 5.1's `>` writes a file
// (little-endian).
std::string Utf16WithMark(std::string_view utf8, bool bigEndian);

}  // namespace tolvarek
