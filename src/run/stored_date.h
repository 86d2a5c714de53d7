#pragma once

#include <string>
#include <vector>

#include "files/replacement.h"
#include "platform/calendar.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

inline constexpr std::string_view kDateFileName = "tolvarek.dte";

// The first field of tolvarek.dte: the date of the last completed run. A byte-order mark at its
// start is skipped, LF line ends are read as line ends, and the messages say so when `tell`.
void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate,
                    std::vector<std::string>& messages, bool tell);

// Today's date for the next run, as the 14 bytes "MM-DD-YYYY" CR LF that replace the date file
// whole: prepared (written as tolvarek.$$$ and committed) before the caller log is moved, so
// that nothing foreseeable can fail after the move, and stored (renamed over tolvarek.dte) once
// the log is moved. A run that ends in between leaves the old date whole.
class NewStoredDate {
 public:
  NewStoredDate(FileTable& files, Printer& printer, StatementRunner& runner,
                const Calendar& calendar, std::vector<std::string>& messages);
  void Prepare();
  void Store();

 private:
  void PrintDate(FileNumber file);

  Printer& printer_;
  StatementRunner& runner_;
  const Calendar& calendar_;
  Replacement replacement_;
};

}  // namespace tolvarek
