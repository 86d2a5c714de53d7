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

// What the writing did, for the sysop.
struct SetupWritten {
  std::vector<std::string> FoldersMade;   // host paths
  std::optional<std::string> StoredDate;  // MM-DD-YYYY, when the date file was written
};

// Writes a board's setup: makes the folders that are still missing, writes tolvarek.def (a value
// a line, in double quotes where it needs them, CR LF) and, where there is none or a date is
// given, tolvarek.dte, each replaced whole as a run replaces its files. A date file that is there
// keeps its date unless one is given. A failure is raised as the file operations raise it, and
// leaves the file it concerns as it was.
SetupWritten WriteBoardSetup(FileTable& files, Printer& printer, StatementRunner& runner,
                             const BoardSetup& setup, const Calendar& clock,
                             std::vector<std::string>& messages);

}  // namespace tolvarek
