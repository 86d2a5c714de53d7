#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/run_results.h"
#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

inline constexpr std::string_view kSettingsFileName = "tolvarek.def";

// The five settings as the sysop is told of them, in file order.
enum class SettingField : std::size_t { BoardName, NodeNumber, BulletinBase, WorkDir, LogHandling };
inline constexpr std::size_t kSettingCount = 5;
inline constexpr std::array<std::string_view, kSettingCount> kSettingNames{
    "BoardName", "NodeNumber", "BulletinBase", "WorkDir", "LogHandling"};
constexpr std::string_view SettingName(SettingField field) {
  return kSettingNames[static_cast<std::size_t>(field)];
}

// The five values of tolvarek.def, in file order.
struct Settings {
  std::string BoardName;
  std::string NodeNumber;
  std::string BulletinBase;
  std::string WorkDir;
  std::int16_t LogHandling = 0;
};

// Reads tolvarek.def: four text fields and an integer field in one statement, so a retried read
// starts again from the first field and gets the same five values. A file with a byte-order mark
// is read in the encoding it declares, and one with LF line ends with LF as the line end, which
// the observations say (see text_file_notes.h); the messages warn of lines that end in LF in a
// DOS file, and of a board name or node in UTF-8 that the file does not declare.
void ReadSettings(FileTable& files, StatementRunner& runner, Settings& settings,
                  std::vector<std::string>& messages, std::vector<std::string>& observations);

}  // namespace tolvarek
