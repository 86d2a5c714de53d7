/*
 * Reads the date of the last run from the date file and replaces it with today's. Reading goes
 * through the runner as separate statements, from opening to closing, on one file number. Writing
 * is split in two: Prepare gets the replacement ready and Store finishes it, so Prepare has to be
 * called first.
 */
#include "run/stored_date.h"

#include "run/text_file_notes.h"
#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kOpenStoredDate{"ReadStoredDate.Open", kEndOfRunLine};
constexpr StatementSite kSkipByteOrderMark{"ReadStoredDate.ByteOrderMark", kEndOfRunLine};
constexpr StatementSite kReadStoredDate{"ReadStoredDate.Field", kEndOfRunLine};
constexpr StatementSite kCloseStoredDate{"ReadStoredDate.Close", kEndOfRunLine};
constexpr ReplacementSites kNewDateSites{{"WriteStoredDate.Open", kEndOfRunLine},
                                         {"WriteStoredDate.Commit", kEndOfRunLine},
                                         {"WriteStoredDate.Close", kEndOfRunLine},
                                         {"WriteStoredDate.Replace", kEndOfRunLine}};
constexpr StatementSite kPrintNewDate{"WriteStoredDate.Print", kEndOfRunLine};

}  // namespace

void ReadStoredDate(FileTable& files, StatementRunner& runner, std::string& fromDate,
                    std::vector<std::string>& messages, bool tell) {
  std::vector<std::string> notes;
  const FileNumber file = files.NextFreeFileNumber();
  runner.Run(kOpenStoredDate, [&] { files.OpenFile(kDateFileName, file, FileMode::Input); });
  // Has to come between opening and reading, or the mark would be read as the start of the date.
  SkipByteOrderMark(files, runner, kSkipByteOrderMark, file, notes);
  runner.Run(kReadStoredDate, [&] { fromDate = files.ReadTextField(file); });
  // Asked after the reading but before the close, while the number still stands for this file.
  TellOfLineEnds(files, file, notes);
  runner.Run(kCloseStoredDate, [&] { files.CloseFile(file); });
  // The notes are gathered apart from messages, so a caller that wants silence can have them
  // dropped.
  if (tell) messages.insert(messages.end(), notes.begin(), notes.end());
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
  // The calendar is asked each time this runs; no date is kept between Prepare and Store. Ten
  // characters, two quotes and CR LF make up the line.
  runner_.Run(kPrintNewDate, [&] {
    printer_.SelectOutput(file).BeginQuotedOutput().PrintText(TodayText(calendar_),
                                                              Separator::EndOfStatement);
  });
}

}  // namespace tolvarek
