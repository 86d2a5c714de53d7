#include "run/caller_log_tally.h"

#include <array>
#include <span>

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
constexpr std::int64_t kBlocksPerLog = 10;
// Lines taken from the buffer in one go: a few pieces of its map.
constexpr std::size_t kLinesAtATime = 32;

}  // namespace

CallerLogTally::CallerLogTally(FileTable& files, Printer& printer, StatementRunner& runner)
    : files_(files), printer_(printer), runner_(runner) {}

template <typename Body, typename BufferedLines>
void CallerLogTally::ReadLog(std::string_view logPath, const PassSites& sites, Body body,
                             BufferedLines bufferedLines) {
  const FileNumber log = files_.NextFreeFileNumber();
  runner_.Run(sites.Open, [&] { files_.OpenFile(logPath, log, FileMode::Input); });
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
  ReadLog(
      logPath, kCountSites, [&](std::string_view) { ++lineCount_; },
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
  ReadLog(logPath, kTallySites, tallyLine, [&](FileNumber log) {
    BufferedLines buffered = files_.BufferedLinesOf(log);
    std::array<std::string_view, kLinesAtATime> lines;
    while (const std::size_t count = buffered.Take(lines)) {
      ProgressLinesStep(printer_, bar_, progressStep_, static_cast<std::int64_t>(count));
      classifier_.ClassifyBufferedLines(std::span(lines).first(count), tally);
    }
  });
}

}  // namespace tolvarek
