#include "run/report_run.h"

#include <memory>

#include "files/caller_log_archive.h"
#include "files/colour_bulletin.h"
#include "files/plain_bulletin.h"
#include "run/caller_log_tally.h"
#include "run/error_trap.h"
#include "run/replaced_file.h"
#include "run/screens.h"
#include "run/stored_date.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kRun{"TOLVAREK", 0};
constexpr StatementSite kFormLogPath{"FormLogPath", 0};
constexpr StatementSite kFormBulletinPaths{"FormBulletinPaths", 0};
constexpr ReplacementSites kColourBulletinSites{{"OpenColourBulletin", 0},
                                                {"CommitColourBulletin", 0},
                                                {"CloseColourBulletin", 0},
                                                {"ReplaceColourBulletin", 0}};
constexpr ReplacementSites kPlainBulletinSites{{"OpenPlainBulletin", 0},
                                               {"CommitPlainBulletin", 0},
                                               {"ClosePlainBulletin", 0},
                                               {"ReplacePlainBulletin", 0}};

constexpr std::size_t kRuleLength = 79;
constexpr char kRuleCharacter = '\xc4';

using BulletinWriter = void (*)(Printer&, StatementRunner&, FileNumber, const BulletinContent&);

void SaveBulletin(RunState& state, ErrorTrap& trap, std::string_view path, bool firstOfTwo,
                  BulletinWriter write, const ReplacementSites& sites) {
  AnnounceSaving(state.Print, path, firstOfTwo);
  const BulletinContent content{state.Tally, state.Config.BoardName, state.Config.NodeNumber,
                                state.RuleLine, state.Machine.Clock};
  WriteReplacement(state.Files, trap, path, sites,
                   [&](FileNumber file) { write(state.Print, trap, file, content); });
  AnnounceDone(state.Print);
}

void RunSteps(RunState& state, ErrorTrap& trap) {
  trap.InstallErrorTrap();
  ReadSettings(state.Files, trap, state.Config);
  ReadStoredDate(state.Files, trap, state.Tally.FromDate);
  state.Config.WorkDir = UpperCase(state.Config.WorkDir);
  state.Config.BulletinBase = UpperCase(state.Config.BulletinBase);
  state.RuleLine.assign(kRuleLength, kRuleCharacter);
  trap.Run(kFormLogPath, [&] { state.LogPath = JoinText(state.Config.WorkDir, "\\CALLERS.LOG"); });
  state.Files.ProtectFromOutput(state.LogPath);
  ShowStartScreen(state.Print, state.LogPath);

  auto tally = std::make_unique<CallerLogTally>(state.Files, state.Print, trap);
  state.LogPhase = 1;
  tally->CountLogLines(state.LogPath);
  tally->TallyCallerLog(state.LogPath, state.Tally);
  state.LogPhase = 0;
  const bool leaveLogInPlace = state.Config.LogHandling == kLeaveLogInPlace;
  if (leaveLogInPlace) ReadStoredDate(state.Files, trap, state.Tally.FromDate);
  ShowSummaryScreen(state.Print, state.Tally);

  trap.Run(kFormBulletinPaths, [&] {
    state.ColourBulletinPath = JoinText(state.Config.BulletinBase, ".CLR");
    state.PlainBulletinPath = JoinText(state.Config.BulletinBase, ".BBS");
  });
  SaveBulletin(state, trap, state.ColourBulletinPath, true, WriteColourBulletin,
               kColourBulletinSites);
  SaveBulletin(state, trap, state.PlainBulletinPath, false, WritePlainBulletin,
               kPlainBulletinSites);

  if (!leaveLogInPlace) {
    AnnounceMove(state.Print);
    state.LogPhase = 1;
    ArchiveCallerLog(state.Files, state.Print, trap, state.Config.WorkDir, state.LogPath,
                     tally->LogAsItStands(), state.ArchivePath);
    state.LogPhase = 0;
    AnnounceMoveDone(state.Print);
  }
  WriteStoredDate(state.Files, state.Print, trap, state.Machine.Clock);
  EndProgram(0);
}

}  // namespace

int RunReport(const Platform& platform) {
  auto state = std::make_unique<RunState>(platform);
  ErrorTrap trap(*state);
  int status = 0;
  try {
    RunSteps(*state, trap);
  } catch (const ProgramEnd& end) {
    status = end.Status;
  } catch (const ErrorCondition& error) {
    try {
      trap.ReportUntrappedError(error.Code(), kRun);
    } catch (const ProgramEnd& end) {
      status = end.Status;
    }
  }
  return trap.CloseEverything(status);
}

}  // namespace tolvarek
