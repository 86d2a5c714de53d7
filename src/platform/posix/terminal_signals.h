#pragma once

#include <chrono>
#include <thread>

#include "platform/posix/signal_pipe.h"
#include "platform/posix/terminal_modes.h"
#include "platform/terminal_display.h"

namespace tolvarek {

// The signals that concern a program on a terminal, answered on a thread of its own while the run
// goes on:
// - Ctrl-Z (SIGTSTP): the screen is left below its last row and the terminal given back as it
//   was found, and the program stops; brought back (SIGCONT), it takes the run's modes again and
//   draws the whole screen.
// - A resized window (SIGWINCH): the whole screen again, at the new size.
// - Ctrl-C, kill, a terminal that hangs up, Ctrl-\ (SIGINT, SIGTERM, SIGHUP, SIGQUIT): the
//   terminal as it was found, then the signal ends the program as it would have, so that the
//   shell sees what ended it.
// A run in the background (started with &, or continued with bg) draws nothing and leaves the
// terminal's modes to the job in the foreground until it is brought there: a shell's fg sends no
// signal to a job that runs, so it looks ten times a second.
class PosixTerminalSignals {
 public:
  // display is nothing when standard output is not a terminal.
  PosixTerminalSignals(PosixTerminalModes& modes, TerminalDisplay* display);
  // The signals' actions as they were.
  ~PosixTerminalSignals();
  PosixTerminalSignals(const PosixTerminalSignals&) = delete;
  PosixTerminalSignals& operator=(const PosixTerminalSignals&) = delete;

 private:
  void AnswerSignals();
  void Answer(int signalNumber);
  void Stop();
  void Continue();
  void HoldInTheBackground();
  void End(int signalNumber);

  PosixTerminalModes& modes_;
  TerminalDisplay* display_;
  // Only the answering thread reads and writes it, once it has started.
  bool inTheBackground_ = false;
  SignalPipe pipe_;
  std::thread answering_;
};

}  // namespace tolvarek
