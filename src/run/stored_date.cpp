#include "run/stored_date.h"

#include "textio/error_number.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr std::string_view kNewDateFileName = "tolvarek.$$$";

constexpr StatementSite kOpenStoredDate{"ReadStoredDate.Open", kEndOfRunLine};
constexpr StatementSite kReadStoredDate{"ReadStoredDate.Field", kEndOfRunLine};
constexpr StatementSite kCloseStoredDate{"ReadStoredDate.Close", kEndOfRunLine};
constexpr StatementSite kOpenNewDate{"WriteStoredDate.Open", kEndOfRunLine};
constexpr StatementSite kPrintNewDate{"WriteStoredDate.Print", kEndOfRunLine};
constexpr StatementSite kCommitNewDate{"WriteStoredDate.Commit", kEndOfRunLine};
constexpr StatementSite kCloseNewDate{"WriteStoredDate.Close", kEndOfRunLine};
constexpr StatementSite kReplaceDate{"WriteStoredDate.Replace", kEndOfRunLine};

// The run is ending inside WriteStoredDate: the temporary file goes, the old date stays.
void RemoveNewDateFile(FileTable& files, FileNumber file) {
  try {
    files.AbandonFile(file);
    files.DeleteFiles(kNewDateFileName);
  } catch (const ErrorCondition&) {
    // Nothing more can be done on the way out; a leftover file is replaced by the next run.
  }
}

}  // namespace

void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate) {
  const FileNumber file = files.NextFreeFileNumber();
  runner.Run(kOpenStoredDate, [&] { files.OpenFile(kDateFileName, file, FileMode::Input); });
  runner.Run(kReadStoredDate, [&] { fromDate = files.ReadTextField(file); });
  runner.Run(kCloseStoredDate, [&] { files.CloseFile(file); });
}

void WriteStoredDate(FileTable& files, Printer& printer, StatementRunner& runner,
                     const Calendar& calendar) {
  const FileNumber file = files.NextFreeFileNumber();
  bool renamed = false;
  try {
    runner.Run(kOpenNewDate, [&] { files.OpenFile(kNewDateFileName, file, FileMode::Output); });
    runner.Run(kPrintNewDate, [&] {
      printer.SelectOutput(file).BeginQuotedOutput().PrintText(TodayText(calendar),
                                                               Separator::EndOfStatement);
    });
    runner.Run(kCommitNewDate, [&] { files.CommitFile(file); });
    runner.Run(kCloseNewDate, [&] { files.CloseFile(file); });
    runner.Run(kReplaceDate, [&] {
      files.RenameFile(kNewDateFileName, kDateFileName);
      renamed = true;
    });
  } catch (...) {
    if (!renamed) RemoveNewDateFile(files, file);
    throw;
  }
}

}  // namespace tolvarek
