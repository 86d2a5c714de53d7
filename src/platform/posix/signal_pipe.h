#pragma once

#include <signal.h>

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

  // Waits for the next signal caught; nothing once Close was called.
  std::optional<int> Next();
  // Next returns nothing from now on. Any thread may call it.
  void Close();
  // What the signal does uncaught, done now by the calling thread: the end of the program, or a
  // stop, after which the signal is caught again.
  void RaiseUncaught(int signalNumber);

 private:
  struct Caught {
    int Number = 0;
    struct sigaction Previous {};
  };

  std::vector<Caught> caught_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

}  // namespace tolvarek
