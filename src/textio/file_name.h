#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"

namespace tolvarek {

inline constexpr std::size_t kMaxFullNameLength = 129;

enum class Wildcards { Refused, Allowed };

// The name check every file name passes before the file system sees it: the full name with
// drive and directory from the root, a to z upper-cased, every component shaped to 8.3, "." and
// ".." resolved. Error 64 for a name DOS cannot take (68 for a relative name on a drive that does
// not exist). Wildcards are allowed in the last component only when asked for.
std::string CheckFileName(std::string_view name, Wildcards wildcards,
                          const DosFileSystem& fileSystem);

// The directory part of a full name, ending in its last separator, and the last component.
std::string_view DirectoryPart(std::string_view fullName);
std::string_view LastComponent(std::string_view fullName);

}  // namespace tolvarek
