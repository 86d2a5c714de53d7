#include "run/stored_date.h"

#include "platform/cp437.h"
#include "run/text_file_notes.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kOpenStoredDate{"ReadStoredDate.Open", kEndOfRunLine};
constexpr StatementSite kTakeByteOrderMark{"ReadStoredDate.ByteOrderMark", kEndOfRunLine};
constexpr StatementSite kReadStoredDate{"ReadStoredDate.Field", kEndOfRunLine};
constexpr StatementSite kCloseStoredDate{"ReadStoredDate.Close", kEndOfRunLine};
constexpr ReplacementSites kNewDateSites{{"WriteStoredDate.Open", kEndOfRunLine},
                                         {"WriteStoredDate.Commit", kEndOfRunLine},
                                         {"WriteStoredDate.Close", kEndOfRunLine},
                                         {"WriteStoredDate.Replace", kEndOfRunLine}};
constexpr StatementSite kPrintNewDate{"WriteStoredDate.Print", kEndOfRunLine};

}  // namespace

void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate,
                    std::vector<std::string>& messages, std::vector<std::string>& observations,
                    bool tell) {
  std::vector<std::string> warnings;
  std::vector<std::string> notes;
  const FileNumber file = files.NextFreeFileNumber();
  runner.Run(kOpenStoredDate, [&] { files.OpenFile(kDateFileName, file, FileMode::Input); });
  TakeByteOrderMark(files, runner, kTakeByteOrderMark, file, notes);
  runner.Run(kReadStoredDate, [&] { fromDate = files.ReadTextField(file); });
  TellOfLineEnds(files, file, "the date", warnings, notes);
  if (!IsDateText(fromDate)) {
    warnings.push_back(files.HostPathOf(file) + ": warning: it holds \"" + Cp437ToUtf8(fromDate) +
                       "\", which is no date of the form MM-DD-YYYY; it is taken as it stands "
                       "where the bulletins show the stored date, and a completed run stores "
                       "today's date in its place");
  }
  runner.Run(kCloseStoredDate, [&] { files.CloseFile(file); });
  if (!tell) return;
  messages.insert(messages.end(), warnings.begin(), warnings.end());
  observations.insert(observations.end(), notes.begin(), notes.end());
}

NewStoredDate::NewStoredDate(FileTable& files, Printer& printer, StatementRunner& runner,
                             const Calendar& calendar, std::vector<std::string>& messages)
    : printer_(printer),
      runner_(runner),
      calendar_(calendar),
      replacement_(files, runner, kDateFileName, kNewDateSites, messages,
                   WritingInPlace::Refused) {}

void NewStoredDate::Prepare() {
  replacement_.Prepare([&](FileNumber file) { PrintDate(file); });
}

void NewStoredDate::Store() {
  replacement_.Finish([&](FileNumber file) { PrintDate(file); });
}

void NewStoredDate::PrintDate(FileNumber file) {
  runner_.Run(kPrintNewDate, [&] {
    printer_.SelectOutput(file).BeginQuotedOutput().PrintText(TodayText(calendar_),
                                                              Separator::EndOfStatement);
  });
}

}  // namespace tolvarek
