#include "run/report_run.h"

#include <memory>
#include <optional>

#include "files/caller_log_archive.h"
#include "files/colour_bulletin.h"
#include "files/plain_bulletin.h"
#include "run/caller_log_tally.h"
#include "run/error_trap.h"
#include "run/replaced_file.h"
#include "run/run_state.h"
#include "run/screens.h"
#include "run/stored_date.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

// The main sequence: before the program's line label.
constexpr StatementSite kRun{"TOLVAREK", kNoLineLabel};
constexpr StatementSite kFormLogPath{"FormLogPath", kNoLineLabel};
constexpr StatementSite kFormBulletinPaths{"FormBulletinPaths", kNoLineLabel};
constexpr ReplacementSites kColourBulletinSites{{"OpenColourBulletin", kNoLineLabel},
                                                {"CommitColourBulletin", kNoLineLabel},
                                                {"CloseColourBulletin", kNoLineLabel},
                                                {"ReplaceColourBulletin", kNoLineLabel}};
constexpr ReplacementSites kPlainBulletinSites{{"OpenPlainBulletin", kNoLineLabel},
                                               {"CommitPlainBulletin", kNoLineLabel},
                                               {"ClosePlainBulletin", kNoLineLabel},
                                               {"ReplacePlainBulletin", kNoLineLabel}};

constexpr std::size_t kRuleLength = 79;
constexpr char kRuleCharacter = '\xc4';

// LogPhase set for the length of a step that reads or archives the caller log.
class LogPhaseScope {
 public:
  explicit LogPhaseScope(bool& logPhase) : logPhase_(logPhase) { logPhase_ = true; }
  ~LogPhaseScope() { logPhase_ = false; }
  LogPhaseScope(const LogPhaseScope&) = delete;
  LogPhaseScope& operator=(const LogPhaseScope&) = delete;

 private:
  bool& logPhase_;
};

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
  ReadSettings(state.Files, trap, state.Config, state.Messages);
  ReadStoredDate(state.Files, trap, state.Tally.FromDate);
  state.Config.WorkDir = UpperCase(state.Config.WorkDir);
  state.Config.BulletinBase = UpperCase(state.Config.BulletinBase);
  state.RuleLine.assign(kRuleLength, kRuleCharacter);
  trap.Run(kFormLogPath, [&] { state.LogPath = JoinText(state.Config.WorkDir, "\\CALLERS.LOG"); });
  state.Files.ProtectFromOutput(state.LogPath);
  ShowStartScreen(state.Print, state.LogPath);

  std::optional<DosFileFacts> logAsItStands;
  {
    const LogPhaseScope logPhase(state.LogPhase);
    auto tally = std::make_unique<CallerLogTally>(state.Files, state.Print, trap, state.Messages);
    tally->CountLogLines(state.LogPath);
    tally->TallyCallerLog(state.LogPath, state.Tally);
    logAsItStands = tally->LogAsItStands();
  }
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
    {
      const LogPhaseScope logPhase(state.LogPhase);
      ArchiveCallerLog(state.Files, state.Print, trap, state.Config.WorkDir, state.LogPath,
                       logAsItStands, state.ArchivePath, state.Messages);
    }
    AnnounceMoveDone(state.Print);
  }
  WriteStoredDate(state.Files, state.Print, trap, state.Machine.Clock);
  EndProgram(0);
}

}  // namespace

int RunReport(const Platform& platform) {
  auto state = std::make_unique<RunState>(platform);
  ErrorTrap trap(state->Print, state->Files, state->Machine.Keys, state->LogPhase,
                 state->Config.WorkDir, state->Messages, platform.Messages);
  int status = 0;
  try {
    RunSteps(*state, trap);
  } catch (const ProgramEnd& end) {
    status = end.Status;
  } catch (const ErrorCondition& failure) {
    status = trap.ReportUntrappedError(failure, kRun);
  }
  status = trap.CloseEverything(status);
  platform.Messages.WriteLines(state->Messages);
  return status;
}

}  // namespace tolvarek
