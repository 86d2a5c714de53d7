#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/counters.h"
#include "run/classify_line.h"
#include "run/screens.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// The two passes over the caller log. Only the current line is held; the log is never loaded.
class CallerLogTally {
 public:
  // The messages warn of lines that end in LF in a DOS log; the observations say that a log with
  // LF line ends was read with LF as the line end (see text_file_notes.h).
  CallerLogTally(FileTable& files, Printer& printer, StatementRunner& runner,
                 std::vector<std::string>& messages, std::vector<std::string>& observations);

  // First pass: the number of lines, for the progress bar.
  void CountLogLines(std::string_view logPath);
  // Second pass: every line classified into the tally, with the progress screen.
  void TallyCallerLog(std::string_view logPath, CallTally& tally);

  std::int64_t LineCount() const { return lineCount_; }
  // The log's facts as the second pass opened it, when that pass found that copying it line by
  // line gives its bytes as they stand; nothing otherwise. While the log is unchanged since, the
  // archive may take it as it is.
  const std::optional<DosFileFacts>& LogAsItStands() const { return logAsItStands_; }

  // The statements of one pass, each a retry unit of its own.
  struct PassSites {
    StatementSite Open, AtEnd, ReadLine, Close;
  };

 private:
  FileNumber OpenLog(std::string_view logPath, const PassSites& sites);
  void CloseLog(FileNumber log, const PassSites& sites);
  // The facts of the open log; nothing when the file system cannot tell them, which only costs
  // the archive its shortcut.
  std::optional<DosFileFacts> FactsOfLog(FileNumber log);

  FileTable& files_;
  Printer& printer_;
  StatementRunner& runner_;
  std::vector<std::string>& messages_;
  std::vector<std::string>& observations_;
  std::int64_t lineCount_ = 0;
  std::int64_t progressStep_ = 0;
  std::optional<DosFileFacts> logAsItStands_;
  ProgressBar bar_;
  LineClassifier classifier_;
};

}  // namespace tolvarek
