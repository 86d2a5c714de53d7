#include "run/stored_date.h"

#include "run/replaced_file.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kOpenStoredDate{"ReadStoredDate.Open", kEndOfRunLine};
constexpr StatementSite kReadStoredDate{"ReadStoredDate.Field", kEndOfRunLine};
constexpr StatementSite kCloseStoredDate{"ReadStoredDate.Close", kEndOfRunLine};
constexpr ReplacementSites kNewDateSites{{"WriteStoredDate.Open", kEndOfRunLine},
                                         {"WriteStoredDate.Commit", kEndOfRunLine},
                                         {"WriteStoredDate.Close", kEndOfRunLine},
                                         {"WriteStoredDate.Replace", kEndOfRunLine}};
constexpr StatementSite kPrintNewDate{"WriteStoredDate.Print", kEndOfRunLine};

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
