#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/call_tally.h"
#include "run/classify_line.h"
#include "run/screens.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// The two passes over the caller log. Only the current line is held; the log is never loaded.
class CallerLogTally {
 public:
  // A log with LF line ends gets a warning among the messages.
  CallerLogTally(FileTable& files, Printer& printer, StatementRunner& runner,
                 std::vector<std::string>& messages);

  // First pass: the number of lines, for the progress bar.
  void CountLogLines(std::string_view logPath);
  // Second pass: every line classified into the tally, with the progress screen.
  void TallyCallerLog(std::string_view logPath, CallTally& tally);

  std::int64_t LineCount() const { return lineCount_; }

  // The statements of one pass, each a retry unit of its own.
  struct PassSites {
    StatementSite Open, AtEnd, ReadLine, Close;
  };

 private:
  // Opens the log, runs opened once, body for every line read by a statement and bufferedLines
  // after each, closes the log. bufferedLines takes the plain lines that lie whole in the buffer:
  // that cannot fail, so they need no statement of their own.
  template <typename Opened, typename Body, typename BufferedLines>
  void ReadLog(std::string_view logPath, const PassSites& sites, Opened opened, Body body,
               BufferedLines bufferedLines);

  FileTable& files_;
  Printer& printer_;
  StatementRunner& runner_;
  std::vector<std::string>& messages_;
  std::int64_t lineCount_ = 0;
  std::int64_t progressStep_ = 0;
  ProgressBar bar_;
  std::string line_;
  LineClassifier classifier_;
};

}  // namespace tolvarek
