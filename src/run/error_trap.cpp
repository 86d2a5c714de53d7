#include "run/error_trap.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include "textio/host_detail.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr std::chrono::milliseconds kPauseBeforeLastKey{300};
constexpr StatementSite kEndOfRun{"EndProgram", 441};

// "SSSS:OOOO": the statement's address as a segment and an offset.
std::string AddressText(const StatementSite& site) {
  const std::uint32_t address = site.Address();
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(address >> 16),
                static_cast<unsigned>(address & 0xFFFFu));
  return text;
}

}  // namespace

void ErrorTrap::Run(const StatementSite& site, UnitRef unit) {
  for (;;) {
    try {
      unit();
      return;
    } catch (const ErrorCondition& failure) {
      if (!installed_) throw;
      ErrorTrapFor(failure, site);
    } catch (const std::bad_alloc&) {
      if (!installed_) throw;
      ErrorTrapFor(ErrorCondition(ErrorNumber::OutOfStringSpace), site);
    }
  }
}

void ErrorTrap::ErrorTrapFor(const ErrorCondition& failure, const StatementSite& site) {
  if (handling_) ReportUntrappedError(failure, site);
  handling_ = true;
  const int number = failure.Code();
  switch (failure.Number()) {
    case ErrorNumber::BadFileName:
      PrintMessage("** ERROR - File name bad.  Check with INSTALL.EXE");
      TellEndingFailure(failure);
      EndProgram(number);
    case ErrorNumber::DiskNotReady:
      if (!SysopRetries()) {
        TellEndingFailure(failure);
        EndProgram(number);
      }
      handling_ = false;
      return;
    case ErrorNumber::FileNotFound:
    case ErrorNumber::PathNotFound:
      if (state_.LogPhase == 1) {
        PrintMessage("");
        state_.Print.ToConsole()
            .PrintText("ERROR **  CALLERS.LOG missing in path ", Separator::Join)
            .PrintText(state_.Config.WorkDir, Separator::EndOfStatement);
        PrintMessage("Please check with INSTALL or your Wendmore Work Directory.");
      } else {
        PrintMessage("** ERROR - File or path not found.");
        PrintMessage("Run INSTALL again and include the correct path and files.");
      }
      TellEndingFailure(failure);
      EndProgram(number);
    default:
      ReportUntrappedError(failure, site);
  }
}

bool ErrorTrap::SysopRetries() {
  PrintMessage("** ERROR - Disk drive not ready");
  PrintMessage("Press C to continue, Q to quit: ");
  state_.Screen.Flush();
  for (;;) {
    const std::optional<char> key = state_.Machine.Keys.ReadKey();
    if (!key) return false;
    const char answer = UpperCaseByte(*key);
    if (answer == 'C') return true;
    if (answer == 'Q') return false;
  }
}

void ErrorTrap::PrintMessage(std::string_view text) {
  state_.Print.ToConsole().PrintText(text, Separator::EndOfStatement);
}

// A failure that the runtime could not tie to a file (a text grown too long, memory run out) is
// told by its number and text.
void ErrorTrap::TellEndingFailure(const ErrorCondition& failure) {
  state_.Messages.push_back(failure.Detail() ? HostDetailText(*failure.Detail())
                                             : "the run ended with error " +
                                                   std::to_string(failure.Code()) + ", " +
                                                   std::string(ErrorText(failure.Code())));
}

void ErrorTrap::ReportUntrappedError(const ErrorCondition& failure, const StatementSite& site) {
  TellEndingFailure(failure);
  const int number = failure.Code();
  Console& console = state_.Screen;
  console.ReportLineEnd();
  console.WriteReportText(ErrorText(number));
  console.WriteReportText(" in line " + std::to_string(site.Line) +
                          " of module TOLVAREK at address " + AddressText(site));
  console.ReportLineEnd();
  try {
    state_.Files.CloseAll();
  } catch (const ErrorCondition&) {
    // Every file is released all the same; there is no one left to tell.
  }
  Keyboard& keys = state_.Machine.Keys;
  if (!keys.IsRedirected() && !console.IsStream()) {
    console.ReportLineEnd();
    console.WriteReportText("Hit any key to return to system");
    console.Flush();
    std::this_thread::sleep_for(kPauseBeforeLastKey);
    keys.DiscardTypeAhead();
    keys.ReadKey();
    console.ReportLineEnd();
  }
  EndProgram(number);
}

int ErrorTrap::CloseEverything(int status) {
  try {
    state_.Files.CloseAll();
  } catch (const ErrorCondition& failure) {
    try {
      ReportUntrappedError(failure, kEndOfRun);
    } catch (const ProgramEnd& end) {
      status = end.Status;
    }
  }
  state_.Screen.Flush();
  return status;
}

}  // namespace tolvarek
