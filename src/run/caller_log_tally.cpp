#include "run/caller_log_tally.h"

#include <array>
#include <span>

#include "run/line_end_warning.h"
#include "textio/buffered_lines.h"
#include "textio/error_number.h"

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
constexpr StatementSite kCheckLineEnds{"CountLogLines.LineEnds", kNoLineLabel};
constexpr std::int64_t kBlocksPerLog = 10;
// Lines taken from the buffer in one go: a few pieces of its map.
constexpr std::size_t kLinesAtATime = 32;

}  // namespace

CallerLogTally::CallerLogTally(FileTable& files, Printer& printer, StatementRunner& runner,
                               std::vector<std::string>& messages)
    : files_(files), printer_(printer), runner_(runner), messages_(messages) {}

FileNumber CallerLogTally::OpenLog(std::string_view logPath, const PassSites& sites) {
  const FileNumber log = files_.NextFreeFileNumber();
  runner_.Run(sites.Open, [&] { files_.OpenFile(logPath, log, FileMode::Input); });
  return log;
}

template <typename Body, typename BufferedLines>
void CallerLogTally::ReadLines(FileNumber log, const PassSites& sites, Body body,
                               BufferedLines bufferedLines) {
  for (;;) {
    bool atEnd = false;
    runner_.Run(sites.AtEnd, [&] { atEnd = files_.AtEndOfFile(log); });
    if (atEnd) break;
    runner_.Run(sites.ReadLine, [&] { files_.ReadLine(log, line_); });
    body(line_);
    bufferedLines(log);
  }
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
  WarnOfLineFeedsAlone(files_, runner_, kCheckLineEnds, log,
                       "the log reads as one line and every count is 1 at most", messages_);
  ReadLines(
      log, kCountSites, [&](std::string_view) { ++lineCount_; },
      [&](FileNumber open) {
        lineCount_ += static_cast<std::int64_t>(files_.BufferedLinesOf(open).TakeAll().Count);
      });
  CloseLog(log, kCountSites);
}

void CallerLogTally::TallyCallerLog(std::string_view logPath, CallTally& tally) {
  BeginProgressScreen(printer_, bar_);
  progressStep_ = lineCount_ / kBlocksPerLog;
  const auto tallyLine = [&](std::string_view line) {
    ProgressLineStep(printer_, bar_, progressStep_);
    classifier_.ClassifyLine(line, tally);
  };
  const FileNumber log = OpenLog(logPath, kTallySites);
  const std::optional<DosFileFacts> opened = FactsOfLog(log);
  ReadLines(log, kTallySites, tallyLine, [&](FileNumber open) {
    BufferedLines buffered = files_.BufferedLinesOf(open);
    std::array<std::string_view, kLinesAtATime> lines;
    while (const std::size_t count = buffered.Take(lines)) {
      ProgressLinesStep(printer_, bar_, progressStep_, static_cast<std::int64_t>(count));
      classifier_.ClassifyBufferedLines(std::span(lines).first(count), tally);
    }
  });
  if (files_.ReadsAreOwnLineCopy(log)) logAsItStands_ = opened;
  CloseLog(log, kTallySites);
}

}  // namespace tolvarek
