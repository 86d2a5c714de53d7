#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/calendar.h"
#include "run/settings.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// What setup has settled on for a board, checked and ready to be written.
struct BoardSetup {
  // The five values as tolvarek.def is to hold them (code page 437), in file order.
  std::array<std::string, kSettingCount> Values;
  // Folders the paths need, as full DOS names, outermost first.
  std::vector<std::string> FoldersToMake;
  // The date to store; without it, today's date where the board has none.
  std::optional<CalendarDate> Date;
};

// A board's setup is written in two steps: its folders, then its files, which a run reads, in the
// folders made. A failure is raised as the file operations raise it, and leaves the folder or file
// it concerns as it was.

// Makes the folders that are still missing; their host paths, for the sysop.
std::vector<std::string> MakeBoardFolders(FileTable& files, StatementRunner& runner,
                                          const BoardSetup& setup);

// Writes tolvarek.def (a value a line, in double quotes where it needs them, CR LF) and, where
// there is none or a date is given, tolvarek.dte, each replaced whole as a run replaces its files.
// A date file that is there keeps its date unless one is given. The date stored (MM-DD-YYYY),
// when the date file was written.
std::optional<std::string> WriteBoardFiles(FileTable& files, Printer& printer,
                                           StatementRunner& runner, const BoardSetup& setup,
                                           const Calendar& clock,
                                           std::vector<std::string>& messages);

}  // namespace tolvarek
