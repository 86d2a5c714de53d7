#include "run/caller_log_tally.h"

#include <algorithm>
#include <string>

#include "run/text_file_notes.h"
#include "textio/error_number.h"
#include "textio/log_reader.h"

namespace tolvarek {

namespace {

// The two passes belong to the main sequence, before the program's line label.
constexpr CallerLogTally::PassSites kCountSites{{"CountLogLines.Open", kNoLineLabel},
                                                {"CountLogLines.AtEnd", kNoLineLabel},
                                                {"CountLogLines.ReadLine", kNoLineLabel},
                                                {"CountLogLines.Close", kNoLineLabel}};
constexpr CallerLogTally::PassSites kTallySites{{"TallyCallerLog.Open", kNoLineLabel},
                                                {"TallyCallerLog.AtEnd", kNoLineLabel},
                                                {"TallyCallerLog.ReadLine", kNoLineLabel},
                                                {"TallyCallerLog.Close", kNoLineLabel}};
constexpr std::int64_t kBlocksPerLog = 10;

// No control character (below 32) and no DEL (127).
bool IsPrintableText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
}

}  // namespace

CallerLogTally::CallerLogTally(FileTable& files, Printer& printer, StatementRunner& runner,
                               std::vector<std::string>& messages,
                               std::vector<std::string>& observations)
    : files_(files),
      printer_(printer),
      runner_(runner),
      messages_(messages),
      observations_(observations) {}

FileNumber CallerLogTally::OpenLog(std::string_view logPath, const PassSites& sites) {
  const FileNumber log = files_.NextFreeFileNumber();
  runner_.Run(sites.Open, [&] { files_.OpenFile(logPath, log, FileMode::Input); });
  return log;
}

void CallerLogTally::CloseLog(FileNumber log, const PassSites& sites) {
  runner_.Run(sites.Close, [&] { files_.CloseFile(log); });
}

std::optional<DosFileFacts> CallerLogTally::FactsOfLog(FileNumber log) {
  try {
    return files_.FactsOfOpenFile(log);
  } catch (const ErrorCondition&) {
    return std::nullopt;
  }
}

void CallerLogTally::CountLogLines(std::string_view logPath) {
  const FileNumber log = OpenLog(logPath, kCountSites);
  lineCount_ =
      LogReader(files_, runner_, log, {kCountSites.AtEnd, kCountSites.ReadLine}).CountLines();
  TellOfLineEnds(files_, log, "the counts", messages_, observations_);
  CloseLog(log, kCountSites);
}

void CallerLogTally::TallyCallerLog(std::string_view logPath, CallTally& tally) {
  BeginProgressScreen(printer_, bar_);
  progressStep_ = lineCount_ / kBlocksPerLog;
  const FileNumber log = OpenLog(logPath, kTallySites);
  const std::optional<DosFileFacts> opened = FactsOfLog(log);
  const std::string storedDate = tally.FromDate;
  std::uint64_t linesRead = 0;
  std::uint64_t dateLine = 0;
  LogReader reader(files_, runner_, log, {kTallySites.AtEnd, kTallySites.ReadLine});
  for (LogLines lines = reader.Next(); !lines.Lines.empty(); lines = reader.Next()) {
    ProgressLinesStep(printer_, bar_, progressStep_, static_cast<std::int64_t>(lines.Lines.size()));
    // A line read into a text of its own has nothing readable after it for a vector scan.
    std::optional<std::size_t> dateIndex;
    if (lines.Bytes.empty()) {
      if (classifier_.ClassifyLine(lines.Lines.front(), tally)) dateIndex = 0;
    } else {
      dateIndex = classifier_.ClassifyBufferedLines(lines.Lines, tally);
    }
    if (dateIndex) dateLine = linesRead + *dateIndex + 1;
    linesRead += lines.Lines.size();
  }
  if (reader.ReadsAreOwnLineCopy()) logAsItStands_ = opened;
  if (dateLine != 0 && !IsPrintableText(tally.FromDate)) {
    // What stands there came from a caller (a name, a city), and would reach every caller who
    // reads the bulletins: escape sequences that clear or blink their screens.
    tally.FromDate = storedDate;
    messages_.push_back(files_.HostPathOf(log) + ": line " + std::to_string(dateLine) +
                        ": the text after \">>>\" in columns 49 to 56 holds control characters, "
                        "so it is no date; the bulletins show the stored date");
  }
  CloseLog(log, kTallySites);
}

}  // namespace tolvarek
