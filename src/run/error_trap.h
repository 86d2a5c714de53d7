#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/message_stream.h"
#include "textio/error_number.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// The end of the program: unwinds to the top of the run, which closes every open file and
// returns the status. 0 means the run completed; a run that ends through the error trap returns
// the number of the error that ended it.
struct ProgramEnd {
  int Status = 0;
};

[[noreturn]] inline void EndProgram(int status) {
  throw ProgramEnd{status};
}

// The one error trap. Every retry unit runs through it: a bad name, a missing file or path get
// messages for the sysop and end the run; a drive that is not ready lets the sysop retry the
// failed unit or quit; every other failure ends the run with the standard error report. The
// failure that ends a run is also told among the run's messages, with the file it concerns.
class ErrorTrap : public StatementRunner {
 public:
  // The trap prints to the console, closes the files for its standard report and waits for keys.
  // The run's messages that the standard report shows before its key wait leave the list.
  ErrorTrap(Printer& printer, FileTable& files, Keyboard& keys, std::vector<std::string>& messages,
            MessageStream& standardError)
      : printer_(printer),
        files_(files),
        keys_(keys),
        messages_(messages),
        standardError_(standardError),
        otherFiles_(*this) {}

  void Run(const StatementSite& site, UnitRef unit) override;

  // While the caller log is read or archived, a missing file or path means a missing log: the
  // not-found message then names the work directory that should hold it.
  // For as long as it lives: it puts back what it found.
  class LogPhase {
   public:
    LogPhase(ErrorTrap& trap, std::string_view workDir)
        : trap_(trap), wasLogPhase_(trap.logPhase_), workDir_(trap.workDir_) {
      trap_.logPhase_ = true;
      trap_.workDir_ = workDir;
    }
    ~LogPhase() {
      trap_.logPhase_ = wasLogPhase_;
      trap_.workDir_ = std::move(workDir_);
    }
    LogPhase(const LogPhase&) = delete;
    LogPhase& operator=(const LogPhase&) = delete;

   private:
    ErrorTrap& trap_;
    bool wasLogPhase_;
    std::string workDir_;
  };
  // The trap for the statements of a log phase that concern another file (the archive): a missing
  // file there is not the log.
  StatementRunner& ForOtherFiles() { return otherFiles_; }

  // What mends a failure that ends the run, where its cause is known: lines told after it.
  using Cures = std::function<std::vector<std::string>(const ErrorCondition&)>;
  void TellCuresWith(Cures cures) { cures_ = std::move(cures); }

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

  class OtherFiles : public StatementRunner {
   public:
    explicit OtherFiles(ErrorTrap& trap) : trap_(trap) {}
    void Run(const StatementSite& site, UnitRef unit) override;

   private:
    ErrorTrap& trap_;
  };

  Printer& printer_;
  FileTable& files_;
  Keyboard& keys_;
  std::vector<std::string>& messages_;
  MessageStream& standardError_;
  bool logPhase_ = false;
  std::string workDir_;
  bool handling_ = false;
  OtherFiles otherFiles_;
  Cures cures_;
};

}  // namespace tolvarek
