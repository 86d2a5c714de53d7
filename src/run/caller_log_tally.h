#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/counters.h"
#include "files/run_context.h"
#include "run/classify_line.h"
#include "run/screens.h"

namespace tolvarek {

// The two passes over the caller log. Only the current lines are held; the log is never loaded.
class CallerLogTally {
 public:
  // The run's lines for standard error warn of lines that end in LF in a DOS log; its
  // observations say that a log with LF line ends was read with LF as the line end (see
  // text_file_notes.h).
  explicit CallerLogTally(const RunContext& run) : run_(run) {}

  // First pass: the number of lines, for the progress bar.
  void CountLogLines(std::string_view logPath);
  // Second pass: every line classified into the run's tally, with the progress screen.
  void TallyCallerLog(std::string_view logPath);

  std::int64_t LineCount() const { return lineCount_; }
  // The log's facts as the second pass opened it, when that pass found that copying it line by
  // line gives its bytes as they stand; nothing otherwise. While the log is unchanged since, the
  // archive may take it as it is.
  const std::optional<DosFileFacts>& LogAsItStands() const { return logAsItStands_; }

 private:
  RunContext run_;
  std::int64_t lineCount_ = 0;
  std::int64_t progressStep_ = 0;
  std::optional<DosFileFacts> logAsItStands_;
  ProgressBar bar_;
  LineClassifier classifier_;
};

}  // namespace tolvarek
