#pragma once

#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tolvarek {

// A pseudo-terminal of a given size in its ordinary (cooked) modes. Its terminal side is a
// real terminal for the code under test; the controlling side plays the keyboard.
class PseudoTerminal {
 public:
  PseudoTerminal(int rows, int columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int TerminalSide() const { return terminal_; }
  int ControllingSide() const { return controller_; }
  // Bytes as the keyboard sends them.
  void Type(std::string_view keys) const;
  termios Modes() const;
  // Waits until the terminal is in raw mode (a key wait began); false when it never gets there
  // or `stopWaiting` is set first.
  bool AwaitRawMode(const std::atomic<bool>& stopWaiting) const;

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

// Everything written to a pseudo-terminal, read on the controlling side by a thread of its own so
// that a writer never blocks on a full terminal buffer.
class TerminalRecorder {
 public:
  explicit TerminalRecorder(const PseudoTerminal& terminal);
  ~TerminalRecorder();
  TerminalRecorder(const TerminalRecorder&) = delete;
  TerminalRecorder& operator=(const TerminalRecorder&) = delete;

  // The bytes written to the terminal up to now that were not taken before; call it when the
  // writer has finished (flushed).
  std::string TakeOutput();
  // Waits until the bytes recorded and not yet taken contain `text`; false if they never do.
  bool AwaitOutput(std::string_view text);

 private:
  void Record();

  const PseudoTerminal& terminal_;
  std::mutex mutex_;
  std::condition_variable grew_;
  std::string recorded_;
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

}  // namespace tolvarek
