#include "run/stored_date.h"

#include "platform/cp437.h"
#include "run/text_file_notes.h"
#include "textio/file_name.h"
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

// The date as it stands, with what reading it told: the run's own or nothing when `tell` is
// false.
std::string ReadDate(const RunContext& run, bool tell) {
  std::vector<std::string> errorLines;
  std::vector<std::string> observations;
  const RunContext quiet{run.Files,  run.Runner,   run.ThePrinter, run.Clock,
                         errorLines, observations, run.Config,     run.Results};
  const RunContext& told = tell ? run : quiet;
  FileTable& files = run.Files;
  std::string date;
  const FileNumber file = files.NextFreeFileNumber();
  run.Runner.Run(kOpenStoredDate, [&] { files.OpenFile(kDateFileName, file, FileMode::Input); });
  TakeByteOrderMark(told, kTakeByteOrderMark, file);
  run.Runner.Run(kReadStoredDate, [&] { date = files.ReadTextField(file); });
  TellOfLineEnds(told, file, "the date");
  if (!IsDateText(date)) {
    told.ErrorLines.push_back(files.HostPathOfFile(file) + ": warning: it holds \"" +
                              Cp437ToUtf8(date) +
                              "\", which is no date of the form MM-DD-YYYY; it is taken as it "
                              "stands where the bulletins show the stored date, and a completed "
                              "run stores today's date in its place");
  }
  run.Runner.Run(kCloseStoredDate, [&] { files.CloseFile(file); });
  return date;
}

}  // namespace

void ReadStoredDate(const RunContext& run) {
  run.Results.DateRead = ReadDate(run, true);
  run.Results.Tally.FromDate = run.Results.DateRead;
}

void ReadStoredDateAgain(const RunContext& run) {
  run.Results.Tally.FromDate = ReadDate(run, false);
}

NewStoredDate::NewStoredDate(const RunContext& run)
    : run_(run), replacement_(run, kDateFileName, kNewDateSites, WritingInPlace::Refused) {}

void NewStoredDate::Prepare() {
  replacement_.Prepare([&](FileNumber file) { PrintDate(file); });
  run_.Results.DateStored = TodayText(run_.Clock);
}

void NewStoredDate::Store() {
  replacement_.Finish([&](FileNumber file) { PrintDate(file); });
  run_.Results.FilesWritten.push_back(
      CheckFileName(kDateFileName, Wildcards::Refused, run_.Files.FileSystem()));
}

void NewStoredDate::PrintDate(FileNumber file) {
  run_.Runner.Run(kPrintNewDate, [&] {
    run_.ThePrinter.SelectOutput(file).BeginQuotedOutput().PrintText(TodayText(run_.Clock),
                                                                     Separator::EndOfStatement);
  });
}

}  // namespace tolvarek
