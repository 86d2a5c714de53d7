#include "run/caller_log_tally.h"

#include <array>
#include <span>

#include "run/line_end_warning.h"
#include "textio/buffered_lines.h"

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

template <typename Opened, typename Body, typename BufferedLines>
void CallerLogTally::ReadLog(std::string_view logPath, const PassSites& sites, Opened opened,
                             Body body, BufferedLines bufferedLines) {
  const FileNumber log = files_.NextFreeFileNumber();
  runner_.Run(sites.Open, [&] { files_.OpenFile(logPath, log, FileMode::Input); });
  opened(log);
  for (;;) {
    bool atEnd = false;
    runner_.Run(sites.AtEnd, [&] { atEnd = files_.AtEndOfFile(log); });
    if (atEnd) break;
    runner_.Run(sites.ReadLine, [&] { files_.ReadLine(log, line_); });
    body(line_);
    bufferedLines(log);
  }
  runner_.Run(sites.Close, [&] { files_.CloseFile(log); });
}

void CallerLogTally::CountLogLines(std::string_view logPath) {
  const auto warnOfLineFeeds = [&](FileNumber log) {
    WarnOfLineFeedsAlone(files_, runner_, kCheckLineEnds, log,
                         "the log reads as one line and every count is 1 at most", messages_);
  };
  ReadLog(
      logPath, kCountSites, warnOfLineFeeds, [&](std::string_view) { ++lineCount_; },
      [&](FileNumber log) {
        lineCount_ += static_cast<std::int64_t>(files_.BufferedLinesOf(log).TakeAll().Count);
      });
}

void CallerLogTally::TallyCallerLog(std::string_view logPath, CallTally& tally) {
  BeginProgressScreen(printer_, bar_);
  progressStep_ = lineCount_ / kBlocksPerLog;
  const auto tallyLine = [&](std::string_view line) {
    ProgressLineStep(printer_, bar_, progressStep_);
    classifier_.ClassifyLine(line, tally);
  };
  ReadLog(
      logPath, kTallySites, [](FileNumber) {}, tallyLine,
      [&](FileNumber log) {
        BufferedLines buffered = files_.BufferedLinesOf(log);
        std::array<std::string_view, kLinesAtATime> lines;
        while (const std::size_t count = buffered.Take(lines)) {
          ProgressLinesStep(printer_, bar_, progressStep_, static_cast<std::int64_t>(count));
          classifier_.ClassifyBufferedLines(std::span(lines).first(count), tally);
        }
      });
}

}  // namespace tolvarek
