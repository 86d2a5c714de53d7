#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvarek {

// The DOS name under which a host directory entry appears on drive C:: its UTF-8 name as code page
// 437 with a to z upper-cased. Nothing when DOS could not see the entry (a name too long, with a
// leading dot or a character DOS refuses, or one that code page 437 cannot spell).
std::optional<std::string> DosNameOfHostName(std::string_view hostName);

}  // namespace tolvarek
