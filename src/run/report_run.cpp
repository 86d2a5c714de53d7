#include "run/report_run.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/board_names.h"
#include "files/caller_log_archive.h"
#include "files/replacement.h"
#include "files/run_context.h"
#include "run/board_lock.h"
#include "run/caller_log_tally.h"
#include "run/error_trap.h"
#include "run/failure_cures.h"
#include "run/preflight.h"
#include "run/screens.h"
#include "run/settings.h"
#include "run/stored_date.h"
#include "textio/console.h"
#include "textio/host_detail.h"
#include "textio/statement_copy.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// The main sequence: before the program's line label.
constexpr StatementSite kRun{"TOLVAREK", kNoLineLabel};
constexpr StatementSite kFormLogPath{"FormLogPath", kNoLineLabel};
constexpr StatementSite kFormBulletinPaths{"FormBulletinPaths", kNoLineLabel};
constexpr std::size_t kRuleLength = 79;
constexpr char kRuleCharacter = '\xc4';

// Everything a run holds from start to end: the machine, the open files, the console, the error
// trap, the settings and what was derived from them, what the run found, and the lines for
// standard error.
class ReportRun {
 public:
  ReportRun(const Platform& platform, const OutputPaths& outputs)
      : machine_(platform),
        outputs_(outputs),
        files_(platform.FileSystem),
        console_(platform.Output),
        printer_(console_, files_),
        trap_(printer_, files_, platform.Keys, errorLines_, platform.StandardError),
        run_{files_,        trap_,   printer_, platform.Clock, errorLines_,
             observations_, config_, results_},
        cures_(files_, TheHostTerms()) {
    trap_.TellCuresWith([this](const ErrorCondition& failure) { return cures_.For(failure); });
  }

  int Run() {
    int status = 0;
    try {
      Steps();
    } catch (const ProgramEnd& end) {
      status = end.Status;
    } catch (const ErrorCondition& failure) {
      status = trap_.ReportUntrappedError(failure, kRun);
    }
    status = trap_.CloseEverything(status);
    if (status == 0) status = WriteOutputsOutsideTheBoard();
    machine_.StandardError.WriteLines(errorLines_);
    return status;
  }

 private:
  void Steps();
  // Before anything changes: a run whose files are not files of their own, or whose log could not
  // be moved once it is archived, ends here with one line and no report on the console.
  void RefuseFilesThatCannotBeKeptApart();
  void SaveBoardOutputs();
  void SaveBoardOutput(const Output& output, std::string_view path, bool first);
  // The outputs outside the board, each tried even when one before it failed; the status of the
  // first that failed, each failure told.
  int WriteOutputsOutsideTheBoard();

  Platform machine_;
  const OutputPaths& outputs_;
  FileTable files_;
  Console console_;
  Printer printer_;
  std::vector<std::string> errorLines_;
  std::vector<std::string> observations_;
  Settings config_;
  RunResults results_;
  ErrorTrap trap_;
  RunContext run_;
  FailureCures cures_;
  std::string ruleLine_;
  // The bytes each board output was written with, by its role.
  std::map<std::string_view, std::string> written_;
};

void ReportRun::Steps() {
  ReadSettings(run_);
  cures_.SettingsRead(config_);
  RefuseFilesThatCannotBeKeptApart();
  LockTheBoard(machine_.FileSystem, trap_, config_.WorkDir, errorLines_);
  ReadStoredDate(run_);
  config_.WorkDir = UpperCase(config_.WorkDir);
  config_.BulletinBase = UpperCase(config_.BulletinBase);
  ruleLine_.assign(kRuleLength, kRuleCharacter);
  std::string logPath;
  trap_.Run(kFormLogPath, [&] { logPath = LogPathOf(config_.WorkDir); });
  ShowStartScreen(printer_, logPath);

  std::optional<DosFileFacts> logAsItStands;
  {
    const ErrorTrap::LogPhase logPhase(trap_, config_.WorkDir);
    auto tally = std::make_unique<CallerLogTally>(run_);
    tally->CountLogLines(logPath);
    tally->TallyCallerLog(logPath);
    logAsItStands = tally->LogAsItStands();
  }
  const bool leaveLogInPlace = config_.LogHandling == kLeaveLogInPlace;
  if (leaveLogInPlace) ReadStoredDateAgain(run_);
  ShowSummaryScreen(printer_, results_.Tally);
  SaveBoardOutputs();

  // Everything the new date needs is done before the log is moved: after the move only its
  // rename is left, so no failure that could be foreseen ends a run that has moved the log.
  NewStoredDate newDate(run_);
  newDate.Prepare();
  if (!leaveLogInPlace) {
    AnnounceMove(printer_);
    {
      const ErrorTrap::LogPhase logPhase(trap_, config_.WorkDir);
      ArchiveCallerLog(run_, trap_.ForOtherFiles(), logPath, logAsItStands);
    }
    AnnounceMoveDone(printer_);
  }
  newDate.Store();
  EndProgram(0);
}

void ReportRun::RefuseFilesThatCannotBeKeptApart() {
  const Preflight preflight(run_, machine_.Outside, outputs_);
  const std::vector<PreflightRefusal> refusals = preflight.Refusals();
  if (refusals.empty()) return;
  errorLines_.push_back(refusals.front().Line);
  EndProgram(refusals.front().Status);
}

void ReportRun::SaveBoardOutputs() {
  std::vector<std::string> paths;
  trap_.Run(kFormBulletinPaths, [&] {
    paths.clear();
    for (const Output& output : kOutputs) {
      if (output.When == OutputTime::WithTheBulletins)
        paths.push_back(BulletinPathOf(config_.BulletinBase, output.Extension));
    }
  });
  std::size_t next = 0;
  for (const Output& output : kOutputs) {
    if (output.When != OutputTime::WithTheBulletins) continue;
    SaveBoardOutput(output, paths[next], next == 0);
    ++next;
  }
}

void ReportRun::SaveBoardOutput(const Output& output, std::string_view path, bool first) {
  AnnounceSaving(printer_, path, first);
  const BulletinContent content{results_.Tally, config_.BoardName, config_.NodeNumber, ruleLine_,
                                machine_.Clock};
  WriteReplacement(run_, path, output.Sites, WritingInPlace::Allowed, [&](FileNumber file) {
    StatementCopy copy(files_, file);
    Printer printer(console_, copy);
    output.WriteBulletin(printer, trap_, file, content);
    written_[output.Role] = copy.Bytes();
  });
  results_.FilesWritten.emplace_back(path);
  AnnounceDone(printer_);
}

int ReportRun::WriteOutputsOutsideTheBoard() {
  results_.BoardName = config_.BoardName;
  results_.NodeNumber = config_.NodeNumber;
  results_.LogHandling = config_.LogHandling;
  OutputSources sources{config_, results_, written_, std::nullopt};
  const HostOutputFiles files{machine_.Outside, machine_.Growing};
  int status = 0;
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    if (!outputs_[i]) continue;
    try {
      kOutputs[i].WriteHost(files, sources, *outputs_[i], errorLines_);
    } catch (const ErrorCondition& failure) {
      const std::string what = failure.Detail() ? HostDetailText(*failure.Detail())
                                                : machine_.Outside.AbsolutePath(*outputs_[i]);
      errorLines_.push_back(what + "; the board's own files are all done");
      if (status == 0) status = failure.Code();
    }
  }
  return status;
}

}  // namespace

int RunReport(const Platform& platform, const OutputPaths& outputs) {
  return std::make_unique<ReportRun>(platform, outputs)->Run();
}

}  // namespace tolvarek
