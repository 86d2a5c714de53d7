#include "run/report_run.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/board_names.h"
#include "files/caller_log_archive.h"
#include "files/replacement.h"
#include "files/run_context.h"
#include "files/run_parts.h"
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
        parts_(platform.FileSystem, platform.Output),
        trap_(parts_.ThePrinter, parts_.Files, platform.Keys, parts_.ErrorLines,
              platform.StandardError),
        run_(parts_.Context(trap_, platform.Clock)),
        cures_(parts_.Files, TheHostTerms()) {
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
    machine_.StandardError.WriteLines(parts_.ErrorLines);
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
  RunParts parts_;
  ErrorTrap trap_;
  RunContext run_;
  FailureCures cures_;
  std::string ruleLine_;
  // The bytes each board output was written with, by its role.
  std::map<std::string_view, std::string> written_;
};

void ReportRun::Steps() {
  ReadSettings(run_);
  cures_.SettingsRead(parts_.Config);
  RefuseFilesThatCannotBeKeptApart();
  LockTheBoard(machine_.FileSystem, trap_, parts_.Config.WorkDir, parts_.ErrorLines);
  ReadStoredDate(run_);
  parts_.Config.WorkDir = UpperCase(parts_.Config.WorkDir);
  parts_.Config.BulletinBase = UpperCase(parts_.Config.BulletinBase);
  ruleLine_.assign(kRuleLength, kRuleCharacter);
  std::string logPath;
  trap_.Run(kFormLogPath, [&] { logPath = LogPathOf(parts_.Config.WorkDir); });
  ShowStartScreen(parts_.ThePrinter, logPath);

  std::optional<DosFileFacts> logAsItStands;
  {
    const ErrorTrap::LogPhase logPhase(trap_, parts_.Config.WorkDir);
    auto tally = std::make_unique<CallerLogTally>(run_);
    tally->CountLogLines(logPath);
    tally->TallyCallerLog(logPath);
    logAsItStands = tally->LogAsItStands();
  }
  const bool leaveLogInPlace = parts_.Config.LogHandling == kLeaveLogInPlace;
  if (leaveLogInPlace) ReadStoredDateAgain(run_);
  ShowSummaryScreen(parts_.ThePrinter, parts_.Results.Tally);
  SaveBoardOutputs();

  // Everything the new date needs is done before the log is moved: after the move only its
  // rename is left, so no failure that could be foreseen ends a run that has moved the log.
  NewStoredDate newDate(run_);
  newDate.Prepare();
  if (!leaveLogInPlace) {
    AnnounceMove(parts_.ThePrinter);
    {
      const ErrorTrap::LogPhase logPhase(trap_, parts_.Config.WorkDir);
      ArchiveCallerLog(run_, trap_.ForOtherFiles(), logPath, logAsItStands);
    }
    AnnounceMoveDone(parts_.ThePrinter);
  }
  newDate.Store();
  EndProgram(0);
}

void ReportRun::RefuseFilesThatCannotBeKeptApart() {
  const Preflight preflight(run_, machine_.Outside, outputs_);
  const std::vector<PreflightRefusal> refusals = preflight.Refusals();
  if (refusals.empty()) return;
  parts_.ErrorLines.push_back(refusals.front().Line);
  EndProgram(refusals.front().Status);
}

void ReportRun::SaveBoardOutputs() {
  std::vector<std::string> paths;
  trap_.Run(kFormBulletinPaths, [&] {
    paths.clear();
    for (const Output& output : kOutputs) {
      if (output.When == OutputTime::WithTheBulletins)
        paths.push_back(BulletinPathOf(parts_.Config.BulletinBase, output.Extension));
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
  AnnounceSaving(parts_.ThePrinter, path, first);
  const BulletinContent content{parts_.Results.Tally, parts_.Config.BoardName,
                                parts_.Config.NodeNumber, ruleLine_, machine_.Clock};
  WriteReplacement(run_, path, output.Sites, WritingInPlace::Allowed, [&](FileNumber file) {
    StatementCopy copy(parts_.Files, file);
    Printer printer(parts_.TheConsole, copy);
    output.WriteBulletin(printer, trap_, file, content);
    written_[output.Role] = copy.Bytes();
  });
  parts_.Results.FilesWritten.emplace_back(path);
  AnnounceDone(parts_.ThePrinter);
}

int ReportRun::WriteOutputsOutsideTheBoard() {
  parts_.Results.BoardName = parts_.Config.BoardName;
  parts_.Results.NodeNumber = parts_.Config.NodeNumber;
  parts_.Results.LogHandling = parts_.Config.LogHandling;
  OutputSources sources{parts_.Config, parts_.Results, written_, std::nullopt};
  const HostOutputFiles files{machine_.Outside, machine_.Growing};
  int status = 0;
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    if (!outputs_[i]) continue;
    try {
      kOutputs[i].WriteHost(files, sources, *outputs_[i], parts_.ErrorLines);
    } catch (const ErrorCondition& failure) {
      const std::string what = failure.Detail() ? HostDetailText(*failure.Detail())
                                                : machine_.Outside.AbsolutePath(*outputs_[i]);
      parts_.ErrorLines.push_back(what + "; the board's own files are all done");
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
