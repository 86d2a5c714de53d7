#include "run/report_run.h"

#include <memory>

#include "files/caller_log_archive.h"
#include "files/colour_bulletin.h"
#include "files/plain_bulletin.h"
#include "run/caller_log_tally.h"
#include "run/error_trap.h"
#include "run/screens.h"
#include "run/stored_date.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr StatementSite kRun{"TOLVAREK", 0};
constexpr StatementSite kFormLogPath{"FormLogPath", 0};
constexpr StatementSite kFormBulletinPaths{"FormBulletinPaths", 0};
constexpr StatementSite kOpenColourBulletin{"OpenColourBulletin", 0};
constexpr StatementSite kCloseColourBulletin{"CloseColourBulletin", 0};
constexpr StatementSite kOpenPlainBulletin{"OpenPlainBulletin", 0};
constexpr StatementSite kClosePlainBulletin{"ClosePlainBulletin", 0};

constexpr std::size_t kRuleLength = 79;
constexpr char kRuleCharacter = '\xc4';

using BulletinWriter = void (*)(Printer&, StatementRunner&, FileNumber, const BulletinContent&);

void SaveBulletin(RunState& state, ErrorTrap& trap, std::string_view path, bool firstOfTwo,
                  BulletinWriter write, const StatementSite& openSite,
                  const StatementSite& closeSite) {
  AnnounceSaving(state.Print, path, firstOfTwo);
  const FileNumber file = state.Files.NextFreeFileNumber();
  trap.Run(openSite, [&] { state.Files.OpenFile(path, file, FileMode::Output); });
  const BulletinContent content{state.Tally, state.Config.BoardName, state.Config.NodeNumber,
                                state.RuleLine, state.Machine.Clock};
  write(state.Print, trap, file, content);
  trap.Run(closeSite, [&] { state.Files.CloseFile(file); });
  AnnounceDone(state.Print);
}

void RunSteps(RunState& state, ErrorTrap& trap) {
  trap.InstallErrorTrap();
  ReadSettings(state.Files, trap, state.Config, state.Messages);
  ReadStoredDate(state.Files, trap, state.Tally.FromDate);
  state.Config.WorkDir = UpperCase(state.Config.WorkDir);
  state.Config.BulletinBase = UpperCase(state.Config.BulletinBase);
  state.RuleLine.assign(kRuleLength, kRuleCharacter);
  trap.Run(kFormLogPath, [&] { state.LogPath = JoinText(state.Config.WorkDir, "\\CALLERS.LOG"); });
  ShowStartScreen(state.Print, state.LogPath);

  auto tally = std::make_unique<CallerLogTally>(state.Files, state.Print, trap, state.Messages);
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
               kOpenColourBulletin, kCloseColourBulletin);
  SaveBulletin(state, trap, state.PlainBulletinPath, false, WritePlainBulletin,
               kOpenPlainBulletin, kClosePlainBulletin);

  if (!leaveLogInPlace) {
    AnnounceMove(state.Print);
    state.LogPhase = 1;
    ArchiveCallerLog(state.Files, state.Print, trap, state.Config.WorkDir, state.LogPath,
                     state.ArchivePath);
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
  } catch (const ErrorCondition& failure) {
    try {
      trap.ReportUntrappedError(failure, kRun);
    } catch (const ProgramEnd& end) {
      status = end.Status;
    }
  }
  status = trap.CloseEverything(status);
  platform.Messages.WriteLines(state->Messages);
  return status;
}

}  // namespace tolvarek
