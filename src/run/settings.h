#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

inline constexpr std::string_view kSettingsFileName = "tolvarek.def";
// LogHandling 2 leaves the caller log in place and reports from the stored date.
inline constexpr std::int16_t kLeaveLogInPlace = 2;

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
// starts again from the first field and gets the same five values. A byte-order mark at its start
// is skipped, LF line ends are read as line ends, and the messages say so.
void ReadSettings(FileTable& files, StatementRunner& runner, Settings& settings,
                  std::vector<std::string>& messages);

}  // namespace tolvarek
