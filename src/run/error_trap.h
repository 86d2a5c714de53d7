#pragma once

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/message_stream.h"
#include "textio/error_number.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// The end of the program: unwinds to the top of the run, which closes every open file and
// returns the status. 0 means the run completed; a run that ends through the error trap returns
// the number of the error that ended it.
struct ProgramEnd {
  int Status = 0;
};

[[noreturn]] inline void EndProgram(int status) { throw ProgramEnd{status}; }

// The one error trap. Every retry unit runs through it: a bad name, a missing file or path get
// messages for the sysop and end the run; a drive that is not ready lets the sysop retry the
// failed unit or quit; every other failure ends the run with the standard error report. The
// failure that ends a run is also told among the run's messages, with the file it concerns.
class ErrorTrap : public StatementRunner {
 public:
  // The trap prints to the console, closes the files for its standard report and waits for keys;
  // its not-found message depends on whether the caller log is being read or archived, and names
  // the work directory. The run's messages that the standard report shows before its key wait
  // leave the list.
  ErrorTrap(Printer& printer, FileTable& files, Keyboard& keys, const bool& logPhase,
            const std::string& workDir, std::vector<std::string>& messages,
            MessageStream& standardError)
      : printer_(printer),
        files_(files),
        keys_(keys),
        logPhase_(logPhase),
        workDir_(workDir),
        messages_(messages),
        standardError_(standardError) {}

  void InstallErrorTrap() { installed_ = true; }
  void Run(const StatementSite& site, UnitRef unit) override;

  // Closes every file at the end of the run; a failure there gets the standard error report.
  // Returns the status the process ends with.
  int CloseEverything(int status);

  // The report for a failure the trap does not handle: the error text, where it happened, and
  // (on a terminal) a wait for one key. Returns the status the run ends with.
  int ReportUntrappedError(const ErrorCondition& failure, const StatementSite& site);

 private:
  // Returns only when the sysop chose to run the failed unit again.
  void ErrorTrapFor(const ErrorCondition& failure, const StatementSite& site);
  // Whether the sysop answered C (retry) rather than Q.
  bool SysopRetries();
  void PrintMessage(std::string_view text);
  // The failure that ends the run, told among the run's messages.
  void TellEndingFailure(const ErrorCondition& failure);

  Printer& printer_;
  FileTable& files_;
  Keyboard& keys_;
  const bool& logPhase_;
  const std::string& workDir_;
  std::vector<std::string>& messages_;
  MessageStream& standardError_;
  bool installed_ = false;
  bool handling_ = false;
};

}  // namespace tolvarek
