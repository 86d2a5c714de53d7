#pragma once

#include <signal.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tolvarek {

// Signals as bytes on a pipe, so that a thread of the program answers them in ordinary code: the
// handler only writes the signal's number to the pipe. Signals that were ignored when the program
// started stay ignored (nohup). One at a time in the process.
class SignalPipe {
 public:
  explicit SignalPipe(std::span<const int> signals);
  // The signals' dispositions as they were.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // What Next gives when no signal came within its patience.
  static constexpr int kNoSignal = 0;

  // Waits for the next signal caught, as long as the patience lasts (none: for ever); nothing
  // once Close was called.
  std::optional<int> Next(std::optional<std::chrono::milliseconds> patience = std::nullopt);
  // Next returns nothing from now on. Any thread may call it.
  void Close();
  // What an ending signal does uncaught, done now: the end of the program, as by that signal.
  void RaiseUncaught(int signalNumber);
  // What SIGTSTP does uncaught, for the SIGTSTP that Next gave last: the process stops, once
  // `prepare` has readied the program for it, and this returns when the process goes on. While
  // it prepares, SIGCONT may come already (the shell's fg as soon as it saw the rest of a job
  // stop): then the process does not stop at all, lest it wait for a SIGCONT that has come. For
  // that, SIGCONT must reach only the thread that calls Stop (see HoldBackContinue).
  void Stop(const std::function<void()>& prepare);

  // SIGCONT held back from the calling thread and the threads it starts from now on: called
  // before the program starts any thread, so that SIGCONT reaches only the thread that then calls
  // TakeContinue, and runs its handler there by the time any system call of that thread returns.
  static void HoldBackContinue();
  // The calling thread takes SIGCONT from now on.
  static void TakeContinue();

 private:
  // The next byte of the pipe, waiting for it; nothing when the pipe cannot be read.
  std::optional<unsigned char> ReadByte() const;
  // Takes the bytes that have arrived, without waiting; whether the signal is among them.
  bool Arrived(int signalNumber);

  struct Caught {
    int Number = 0;
    struct sigaction Previous {};
  };

  std::vector<Caught> caught_;
  // Bytes taken from the pipe that Next has still to give.
  std::deque<unsigned char> unanswered_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

}  // namespace tolvarek
