#pragma once

#include <string>

#include "platform/calendar.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/retry_unit.h"

namespace tolvarek {

inline constexpr std::string_view kDateFileName = "tolvarek.dte";

// The first field of tolvarek.dte: the date of the last completed run.
void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate);

// Stores today's date as the 14 bytes "MM-DD-YYYY" CR LF. The date file is replaced whole
// (tolvarek.$$$ is written, committed and renamed over it), so a failure at any point leaves the
// old date whole instead of an empty date file that would stop every later run.
void WriteStoredDate(FileTable& files, Printer& printer, StatementRunner& runner,
                     const Calendar& calendar);

}  // namespace tolvarek
