#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/board_names.h"
#include "files/board_settings.h"
#include "files/run_context.h"

namespace tolvarek {

// The five settings as the sysop is told of them, in file order.
enum class SettingField : std::size_t { BoardName, NodeNumber, BulletinBase, WorkDir, LogHandling };
inline constexpr std::size_t kSettingCount = 5;
inline constexpr std::array<std::string_view, kSettingCount> kSettingNames{
    "BoardName", "NodeNumber", "BulletinBase", "WorkDir", "LogHandling"};
constexpr std::string_view SettingName(SettingField field) {
  return kSettingNames[static_cast<std::size_t>(field)];
}

// Reads tolvarek.def: four text fields and an integer field in one statement, so a retried read
// starts again from the first field and gets the same five values. A file with a byte-order mark
// is read in the encoding it declares, and one with LF line ends with LF as the line end, which
// the observations say (see text_file_notes.h); the messages warn of lines that end in LF in a
// DOS file, and of a board name or node in UTF-8 that the file does not declare.
void ReadSettings(const RunContext& run);

}  // namespace tolvarek
