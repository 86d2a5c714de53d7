#include "run/error_trap.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <thread>

#include "base/on_scope_end.h"
#include "textio/console.h"
#include "textio/host_detail.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr std::chrono::milliseconds kPauseBeforeLastKey{300};
constexpr StatementSite kEndOfRun{"EndProgram", kEndOfRunLine};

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
      ErrorTrapFor(failure, site);
    } catch (const std::bad_alloc&) {
      ErrorTrapFor(ErrorCondition(ErrorNumber::OutOfStringSpace), site);
    }
  }
}

void ErrorTrap::OtherFiles::Run(const StatementSite& site, UnitRef unit) {
  OnScopeEnd restore([this, logPhase = trap_.logPhase_] { trap_.logPhase_ = logPhase; });
  trap_.logPhase_ = false;
  trap_.Run(site, unit);
}

void ErrorTrap::ErrorTrapFor(const ErrorCondition& failure, const StatementSite& site) {
  if (handling_) EndProgram(ReportUntrappedError(failure, site));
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
      if (logPhase_) {
        PrintMessage("");
        printer_.ToConsole()
            .PrintText("ERROR **  CALLERS.LOG missing in path ", Separator::Join)
            .PrintText(workDir_, Separator::EndOfStatement);
        PrintMessage("Please check with INSTALL or your Wendmore Work Directory.");
      } else {
        PrintMessage("** ERROR - File or path not found.");
        PrintMessage("Run INSTALL again and include the correct path and files.");
      }
      TellEndingFailure(failure);
      EndProgram(number);
    default:
      EndProgram(ReportUntrappedError(failure, site));
  }
}

bool ErrorTrap::SysopRetries() {
  PrintMessage("** ERROR - Disk drive not ready");
  PrintMessage("Press C to continue, Q to quit: ");
  printer_.TheConsole().Flush();
  for (;;) {
    const std::optional<char> key = keys_.ReadKey();
    if (!key) return false;
    const char answer = UpperCaseByte(*key);
    if (answer == 'C') return true;
    if (answer == 'Q') return false;
  }
}

void ErrorTrap::PrintMessage(std::string_view text) {
  printer_.ToConsole().PrintText(text, Separator::EndOfStatement);
}

// A failure that the runtime could not tie to a file (a text grown too long, memory run out) is
// told by its number and text.
void ErrorTrap::TellEndingFailure(const ErrorCondition& failure) {
  messages_.push_back(failure.Detail()
                          ? HostDetailText(*failure.Detail())
                          : "the run ended with error " + std::to_string(failure.Code()) + ", " +
                                std::string(ErrorText(failure.Code())));
  if (!cures_) return;
  for (std::string& cure : cures_(failure)) messages_.push_back(std::move(cure));
}

int ErrorTrap::ReportUntrappedError(const ErrorCondition& failure, const StatementSite& site) {
  TellEndingFailure(failure);
  const int number = failure.Code();
  // The report goes to the console at its cursor as it stands, with none of a print statement's
  // fitting of text to the row.
  Console& console = printer_.TheConsole();
  console.LineEnd();
  console.PutText(ErrorText(number));
  console.PutText(" in line " + std::to_string(site.Line) + " of module TOLVAREK at address " +
                  AddressText(site));
  console.LineEnd();
  try {
    files_.CloseAll();
  } catch (const ErrorCondition&) {
    // Every file is released all the same; there is no one left to tell.
  }
  if (!keys_.IsRedirected() && !console.IsStream()) {
    console.LineEnd();
    console.PutText("Hit any key to return to system");
    // The sysop sees why before the key, where the window has room below the screen.
    if (standardError_.WriteLinesBelowTheScreen(messages_)) messages_.clear();
    console.Flush();
    std::this_thread::sleep_for(kPauseBeforeLastKey);
    keys_.DiscardTypeAhead();
    keys_.AwaitAnyKey();
    console.LineEnd();
  }
  return number;
}

int ErrorTrap::CloseEverything(int status) {
  try {
    files_.CloseAll();
  } catch (const ErrorCondition& failure) {
    status = ReportUntrappedError(failure, kEndOfRun);
  }
  printer_.TheConsole().Flush();
  return status;
}

}  // namespace tolvarek
