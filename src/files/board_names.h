#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// The names of the board's files, formed in this one place from the settings as the run forms
// them: the parts joined as they stand, with no separator added or removed, so that a WorkDir
// that ends in a backslash gives two in a row. A join whose text would pass 32,767 characters is
// error 5.
inline constexpr std::string_view kSettingsFileName = "tolvarek.def";
inline constexpr std::string_view kDateFileName = "tolvarek.dte";

std::string LogPathOf(std::string_view workDir);
std::string ArchivePathOf(std::string_view workDir);
// The lock that keeps one run at a time on the board.
std::string LockPathOf(std::string_view workDir);
// A bulletin: the base name of the settings and the bulletin's extension.
std::string BulletinPathOf(std::string_view bulletinBase, std::string_view extension);

}  // namespace tolvarek
