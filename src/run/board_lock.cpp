/*
 * Builds the lock file's full name, asks the file system for the lock inside one runner statement,
 * and acts on the answer only after that statement is over. The statement leaves behind an outcome
 * and, for a refusal, its cause; the switch at the end turns them into a silent return, the end of
 * the program or a warning line.
 */
#include "run/board_lock.h"

#include "platform/dos_failure.h"
#include "run/error_trap.h"
#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/file_name.h"
#include "textio/host_detail.h"

namespace tolvarek {

namespace {

constexpr StatementSite kTakeLock{"LockTheBoard", kNoLineLabel};
constexpr std::string_view kLockName = "\\TOLVAREK.LCK";
constexpr std::string_view kHeldByAnother =
    ": another run holds the board; this run ends and touches nothing";
constexpr std::string_view kGoingOnWithoutTheLock = "; this run goes on without the lock";

enum class LockOutcome { Taken, HeldByAnother, NoFolder, Refused };

}  // namespace

void LockTheBoard(DosFileSystem& fileSystem, StatementRunner& runner, std::string_view workDir,
                  std::vector<std::string>& messages) {
  std::string fullName;
  try {
    fullName = CheckFileName(std::string(workDir) + std::string(kLockName), Wildcards::Refused,
                             fileSystem);
  } catch (const ErrorCondition&) {
    return;
  }
  LockOutcome outcome = LockOutcome::Taken;
  std::string cause;
  runner.Run(kTakeLock, [&] {
    try {
      outcome = fileSystem.TakeLock(fullName) ? LockOutcome::Taken : LockOutcome::HeldByAnother;
    } catch (const DosFault& fault) {
      switch (fault.Kind()) {
        case DosFailure::PathNotFound:
          outcome = LockOutcome::NoFolder;
          return;
        case DosFailure::AccessDenied:
        case DosFailure::WriteProtected:
          outcome = LockOutcome::Refused;
          cause = fault.Cause();
          return;
        default:
          // Any other fault is raised out of the lambda and so reaches the runner; the kinds
          // handled above stop here as outcomes.
          RaiseRefusal(FileOperation::Create, fault, fileSystem.HostPathOf(fullName));
      }
    }
  });
  const std::string hostPath = fileSystem.HostPathOf(fullName);
  switch (outcome) {
    case LockOutcome::Taken:
    case LockOutcome::NoFolder:
      return;
    case LockOutcome::HeldByAnother:
      messages.push_back(hostPath + std::string(kHeldByAnother));
      // EndProgram must not return: there is no break, so control would fall into the Refused case
      // and add its line too.
      EndProgram(static_cast<int>(ErrorNumber::PermissionDenied));
    case LockOutcome::Refused:
      messages.push_back(HostDetailText({hostPath, "cannot lock the board", cause}) +
                         std::string(kGoingOnWithoutTheLock));
      return;
  }
}

}  // namespace tolvarek
