#pragma once

#include <signal.h>

#include <array>

#include "platform/posix/terminal_modes.h"
#include "platform/terminal_display.h"

namespace tolvarek {

// The signals that concern the program, answered in their handlers with only what is safe there
// (the terminal's modes, the few bytes that leave the screen, the scratch file, a flag):
// - Ctrl-C, kill, a terminal that hangs up, Ctrl-\ (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the
//   screen left below its last row, the terminal as it was found and the scratch file of a
//   replacement in progress removed, then the signal ends the program as it would have, so that
//   the shell sees what ended it.
// On a terminal also:
// - Ctrl-Z (SIGTSTP): the screen left and the terminal given back as it was found, and the
//   program stops; brought back, it takes the run's modes again and asks for the whole screen.
// - SIGCONT from elsewhere (after SIGSTOP): the run's modes again and the whole screen.
// - A resized window (SIGWINCH): the whole screen asked for, at the new size.
// The screen itself is drawn by the program's flow: the next frame, or the key wait that the
// signal woke. A run in the background draws nothing and leaves the terminal's modes to the job
// in the foreground until it has the terminal again (see TerminalForeground). Signals that were
// ignored when the program started stay ignored (nohup). One at a time in the process.
class PosixTerminalSignals {
 public:
  // modes is nothing when the program has no terminal, display when standard output is not one;
  // screenFd is where the display writes.
  PosixTerminalSignals(PosixTerminalModes* modes, TerminalDisplay* display, int screenFd);
  // The signals' actions as they were.
  ~PosixTerminalSignals();
  PosixTerminalSignals(const PosixTerminalSignals&) = delete;
  PosixTerminalSignals& operator=(const PosixTerminalSignals&) = delete;

  // The signals whose answers the program's flow completes (a redraw asked for). A wait blocks
  // them until it waits, so that none comes between its look at what was asked and the wait.
  static sigset_t AnsweredInTheFlow();

 private:
  struct Caught {
    int Number = 0;
    struct sigaction Previous {};
  };

  void Catch(int signalNumber, void (*handler)(int));

  std::array<Caught, 7> caught_{};
  std::size_t caughtCount_ = 0;
};

}  // namespace tolvarek
