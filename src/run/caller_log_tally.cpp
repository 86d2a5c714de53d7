/*
 * Reads the caller log twice, each time with a LogReader of its own: first to count its lines,
 * then to classify them into the run's tally while the progress bar moves. The count sets the
 * bar's step, so CountLogLines has to run before TallyCallerLog. The second pass also decides
 * whether the date found in the log may replace the stored one.
 */
#include "run/caller_log_tally.h"

#include <algorithm>
#include <string>

#include "run/text_file_notes.h"
#include "textio/error_number.h"
#include "textio/log_reader.h"

namespace tolvarek {

namespace {

// The two passes belong to the main sequence, before the program's line label.
constexpr LogReadSites kCountSites{{"CountLogLines.Open", kNoLineLabel},
                                   {"CountLogLines.AtEnd", kNoLineLabel},
                                   {"CountLogLines.ReadLine", kNoLineLabel},
                                   {"CountLogLines.Close", kNoLineLabel}};
constexpr LogReadSites kTallySites{{"TallyCallerLog.Open", kNoLineLabel},
                                   {"TallyCallerLog.AtEnd", kNoLineLabel},
                                   {"TallyCallerLog.ReadLine", kNoLineLabel},
                                   {"TallyCallerLog.Close", kNoLineLabel}};
constexpr std::int64_t kBlocksPerLog = 10;

// No control character (below 32) and no DEL (127).
bool IsPrintableText(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a byte such as 0x82 would be -126 and pass for a control character
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
}

}  // namespace

void CallerLogTally::CountLogLines(std::string_view logPath) {
  LogReader reader(run_.Files.FileSystem(), run_.Runner, kCountSites);
  reader.Open(logPath);
  lineCount_ = reader.CountLines();
  TellOfLineEnds(run_, reader.LineEndsRead(), reader.HostPath(), "the counts");
  reader.Close();
}

void CallerLogTally::TallyCallerLog(std::string_view logPath) {
  CallTally& tally = run_.Results.Tally;
  BeginProgressScreen(run_.ThePrinter, bar_);
  // Whole division: 57 lines give a step of 5, fewer than ten a step of 0.
  progressStep_ = lineCount_ / kBlocksPerLog;
  LogReader reader(run_.Files.FileSystem(), run_.Runner, kTallySites);
  reader.Open(logPath);
  const std::optional<DosFileFacts> opened = reader.Facts();
  // Copied before the loop, because classifying overwrites FromDate in place.
  const std::string storedDate = tally.FromDate;
  std::uint64_t linesRead = 0;
  std::uint64_t dateLine = 0;
  for (LogLines lines = reader.Next(); !lines.Lines.empty(); lines = reader.Next()) {
    RepeatProgressLineStep(run_.ThePrinter, bar_, progressStep_,
                           static_cast<std::int64_t>(lines.Lines.size()));
    if (const std::optional<std::size_t> dateIndex =
            classifier_.ClassifyBufferedLines(lines.Lines, tally))
      dateLine = linesRead + *dateIndex + 1;
    linesRead += lines.Lines.size();
  }
  if (reader.ReadsAreOwnLineCopy()) logAsItStands_ = opened;
  // With dateLine 0 the log set no date, and the stored one is not judged. An empty date, from a
  // line too short for the column, passes as printable and stays.
  if (dateLine != 0 && !IsPrintableText(tally.FromDate)) {
    // What stands there came from a caller (a name, a city), and would reach every caller who
    // reads the bulletins: escape sequences that clear or blink their screens.
    tally.FromDate = storedDate;
    run_.ErrorLines.push_back(reader.HostPath() + ": line " + std::to_string(dateLine) +
                              ": the text after \">>>\" in columns 49 to 56 holds control "
                              "characters, so it is no date; the bulletins show the stored date");
  }
  reader.Close();
}

}  // namespace tolvarek
