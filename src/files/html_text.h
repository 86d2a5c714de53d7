#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// Appends UTF-8 text to HTML as text, in an element or an attribute's double quotes: & < > and "
// as their character references.
void AppendEscaped(std::string& html, std::string_view utf8);

}  // namespace tolvarek
