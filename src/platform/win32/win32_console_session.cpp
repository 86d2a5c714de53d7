#include "platform/win32/win32_console_session.h"

#include <windows.h>

#include "platform/win32/pending_scratch.h"

namespace tolvarek {

namespace {

// A console handle and the mode it had when the run began.
struct SavedMode {
  HANDLE Console = nullptr;
  DWORD Mode = 0;
  bool Saved = false;
};

// What the control handler needs to put the consoles back. Windows runs it on a thread of its
// own while the run goes on, so these are written once, before it is installed, and only read
// after.
SavedMode savedInput;
SavedMode savedOutput;

constexpr int kEndedByTheSysop = 130;

SavedMode Save(DWORD standardHandle) {
  SavedMode saved;
  saved.Console = ::GetStdHandle(standardHandle);
  saved.Saved = ::GetConsoleMode(saved.Console, &saved.Mode) != 0;
  return saved;
}

void Restore(const SavedMode& saved) {
  if (saved.Saved) ::SetConsoleMode(saved.Console, saved.Mode);
}

// Ends the run as a signal ends it on Linux: at once, without the program's own ending, with the
// console put back and the scratch file of a replacement in progress removed. Ending it here,
// rather than leaving the end to the program's flow, keeps it as prompt as on Linux: the flow
// may be in the middle of a long copy, and would go on changing files.
BOOL WINAPI EndTheRun(DWORD) {
  Restore(savedOutput);
  Restore(savedInput);
  RemovePendingScratch();
  ::TerminateProcess(::GetCurrentProcess(), kEndedByTheSysop);
  return TRUE;
}

}  // namespace

Win32ConsoleSession::Win32ConsoleSession() {
  savedInput = Save(STD_INPUT_HANDLE);
  savedOutput = Save(STD_OUTPUT_HANDLE);
  if (savedOutput.Saved) {
    const DWORD drawing = savedOutput.Mode | ENABLE_PROCESSED_OUTPUT |
                          ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    drawsTheScreen_ = ::SetConsoleMode(savedOutput.Console, drawing) != 0;
  }
  ::SetConsoleCtrlHandler(EndTheRun, TRUE);
}

Win32ConsoleSession::~Win32ConsoleSession() {
  ::SetConsoleCtrlHandler(EndTheRun, FALSE);
  Restore(savedOutput);
  Restore(savedInput);
}

}  // namespace tolvarek
