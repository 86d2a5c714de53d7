#include "run/stored_date.h"

#include "run/replaced_file.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kOpenStoredDate{"ReadStoredDate.Open", 441};
constexpr StatementSite kReadStoredDate{"ReadStoredDate.Field", 441};
constexpr StatementSite kCloseStoredDate{"ReadStoredDate.Close", 441};
constexpr ReplacementSites kNewDateSites{{"WriteStoredDate.Open", 441},
                                         {"WriteStoredDate.Commit", 441},
                                         {"WriteStoredDate.Close", 441},
                                         {"WriteStoredDate.Replace", 441}};
constexpr StatementSite kPrintNewDate{"WriteStoredDate.Print", 441};

}  // namespace

void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate) {
  const FileNumber file = files.NextFreeFileNumber();
  runner.Run(kOpenStoredDate, [&] { files.OpenFile(kDateFileName, file, FileMode::Input); });
  runner.Run(kReadStoredDate, [&] { fromDate = files.ReadTextField(file); });
  runner.Run(kCloseStoredDate, [&] { files.CloseFile(file); });
}

void WriteStoredDate(FileTable& files, Printer& printer, StatementRunner& runner,
                     const Calendar& calendar) {
  WriteReplacement(files, runner, kDateFileName, kNewDateSites, [&](FileNumber file) {
    runner.Run(kPrintNewDate, [&] {
      printer.SelectOutput(file).BeginQuotedOutput().PrintText(TodayText(calendar),
                                                               Separator::EndOfStatement);
    });
  });
}

}  // namespace tolvarek
