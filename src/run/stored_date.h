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

// The first field of tolvarek.dte: the date of the last completed run. A file with a byte-order
// mark is read in the encoding it declares, one with LF line ends with LF as the line end; when
// `tell`, the observations say so, and the messages warn of lines that end in LF in a DOS file
// and of a field that is no date of the form MM-DD-YYYY (taken as it stands all the same).
void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate,
                    std::vector<std::string>& messages, std::vector<std::string>& observations,
                    bool tell);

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
