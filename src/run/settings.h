#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/run_results.h"
#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

inline constexpr std::string_view kSettingsFileName = "tolvarek.def";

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
