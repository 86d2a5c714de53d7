#include "run/report_run.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "files/bulletins.h"
#include "files/caller_log_archive.h"
#include "files/replacement.h"
#include "run/board_lock.h"
#include "run/caller_log_tally.h"
#include "run/error_trap.h"
#include "run/preflight.h"
#include "run/run_state.h"
#include "run/screens.h"
#include "run/stored_date.h"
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
// The web page shows the colour bulletin.
constexpr std::size_t kColourBulletin = 0;
static_assert(kBulletins[kColourBulletin].Write == WriteColourBulletin);

// Returns the bytes written, as the file holds them.
std::string SaveBulletin(RunState& state, ErrorTrap& trap, const Bulletin& bulletin,
                         std::string_view path, bool first) {
  AnnounceSaving(state.ThePrinter, path, first);
  const BulletinContent content{state.Tally, state.Config.BoardName, state.Config.NodeNumber,
                                state.RuleLine, state.Machine.Clock};
  std::string written;
  WriteReplacement(state.Files, trap, path, bulletin.Sites, state.Messages, WritingInPlace::Allowed,
                   [&](FileNumber file) {
                     StatementCopy copy(state.Files, file);
                     Printer printer(state.TheConsole, copy);
                     bulletin.Write(printer, trap, file, content);
                     written = copy.Bytes();
                   });
  AnnounceDone(state.ThePrinter);
  return written;
}

// Before anything changes: a run whose files are not files of their own, or whose log could not be
// moved once it is archived, ends here with one line and no report on the console.
void RefuseFilesThatCannotBeKeptApart(RunState& state, ErrorTrap& trap) {
  std::vector<Preflight::Page> pages;
  if (state.Page) pages.push_back({"--html", state.Page->HostPath()});
  const Preflight preflight(state.Files, trap, state.Machine.Outside, state.Config, pages);
  const std::vector<PreflightRefusal> refusals = preflight.Refusals();
  if (refusals.empty()) return;
  state.Messages.push_back(refusals.front().Line);
  EndProgram(refusals.front().Status);
}

void RunSteps(RunState& state, ErrorTrap& trap) {
  ReadSettings(state.Files, trap, state.Config, state.Messages);
  RefuseFilesThatCannotBeKeptApart(state, trap);
  LockTheBoard(state.Machine.FileSystem, trap, state.Config.WorkDir, state.Messages);
  ReadStoredDate(state.Files, trap, state.Tally.FromDate, state.Messages, true);
  state.Config.WorkDir = UpperCase(state.Config.WorkDir);
  state.Config.BulletinBase = UpperCase(state.Config.BulletinBase);
  state.RuleLine.assign(kRuleLength, kRuleCharacter);
  trap.Run(kFormLogPath, [&] { state.LogPath = JoinText(state.Config.WorkDir, "\\CALLERS.LOG"); });
  state.Files.ProtectFromOutput(state.LogPath);
  ShowStartScreen(state.ThePrinter, state.LogPath);

  std::optional<DosFileFacts> logAsItStands;
  {
    const ErrorTrap::LogPhase logPhase(trap, state.Config.WorkDir);
    auto tally =
        std::make_unique<CallerLogTally>(state.Files, state.ThePrinter, trap, state.Messages);
    tally->CountLogLines(state.LogPath);
    tally->TallyCallerLog(state.LogPath, state.Tally);
    logAsItStands = tally->LogAsItStands();
  }
  const bool leaveLogInPlace = state.Config.LogHandling == kLeaveLogInPlace;
  if (leaveLogInPlace)
    ReadStoredDate(state.Files, trap, state.Tally.FromDate, state.Messages, false);
  ShowSummaryScreen(state.ThePrinter, state.Tally);

  std::array<std::string, kBulletins.size()> bulletinPaths;
  trap.Run(kFormBulletinPaths, [&] {
    for (std::size_t i = 0; i < kBulletins.size(); ++i)
      bulletinPaths[i] = JoinText(state.Config.BulletinBase, kBulletins[i].Extension);
  });
  for (std::size_t i = 0; i < kBulletins.size(); ++i) {
    std::string written = SaveBulletin(state, trap, kBulletins[i], bulletinPaths[i], i == 0);
    if (i == kColourBulletin) state.ColourBulletin = std::move(written);
  }

  // Everything the new date needs is done before the log is moved: after the move only its
  // rename is left, so no failure that could be foreseen ends a run that has moved the log.
  NewStoredDate newDate(state.Files, state.ThePrinter, trap, state.Machine.Clock, state.Messages);
  newDate.Prepare();
  if (!leaveLogInPlace) {
    AnnounceMove(state.ThePrinter);
    {
      const ErrorTrap::LogPhase logPhase(trap, state.Config.WorkDir);
      ArchiveCallerLog(state.Files, state.ThePrinter, {trap, trap.ForOtherFiles()},
                       state.Config.WorkDir, state.LogPath, logAsItStands, state.ArchivePath,
                       state.Messages);
    }
    AnnounceMoveDone(state.ThePrinter);
  }
  newDate.Store();
  EndProgram(0);
}

}  // namespace

int RunReport(const Platform& platform, const std::optional<std::string>& webPage) {
  auto state = std::make_unique<RunState>(platform);
  if (webPage) state->Page.emplace(platform.Outside, *webPage);
  ErrorTrap trap(state->ThePrinter, state->Files, state->Machine.Keys, state->Messages,
                 platform.Messages);
  int status = 0;
  try {
    RunSteps(*state, trap);
  } catch (const ProgramEnd& end) {
    status = end.Status;
  } catch (const ErrorCondition& failure) {
    status = trap.ReportUntrappedError(failure, kRun);
  }
  status = trap.CloseEverything(status);
  // The one file outside the board, only once everything else is done.
  if (status == 0 && state->Page)
    status = state->Page->Publish(state->ColourBulletin, state->Config, state->Messages);
  platform.Messages.WriteLines(state->Messages);
  return status;
}

}  // namespace tolvarek
