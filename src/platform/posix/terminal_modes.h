#pragma once

#include <termios.h>

#include <csignal>

#include "platform/terminal_display.h"

namespace tolvarek {

// The modes of the terminal the program runs on. Whenever the shell has the terminal (before the
// run, while the program is stopped, from its end on) they are the modes the run found; during
// the run echo is off, so a key typed never shows on the screen and waits for whoever reads it;
// while a key is awaited the terminal is raw as well. Every change is made with TCSANOW, so no
// key typed ahead is lost. A program in the background leaves the modes to the job in the
// foreground, and takes the run's back when it has the terminal again.
//
// GiveBack and TakeBack are for signal handlers too: they only set a terminal's modes and read
// or set flags, so a handler may run them whatever the program was doing. An exception that no
// one catches gives the found modes back before the program is ended.
class PosixTerminalModes final : public TerminalForeground {
 public:
  // fd is a terminal; nothing is changed yet.
  explicit PosixTerminalModes(int fd);
  // The found modes, as by End.
  ~PosixTerminalModes() override;
  PosixTerminalModes(const PosixTerminalModes&) = delete;
  PosixTerminalModes& operator=(const PosixTerminalModes&) = delete;

  int Descriptor() const { return fd_; }

  // Echo off from now on.
  void BeginRun();
  // Raw for the length of one key wait: a key arrives alone, without Enter, and Enter as CR.
  class KeyWait {
   public:
    explicit KeyWait(PosixTerminalModes& modes);
    ~KeyWait();
    KeyWait(const KeyWait&) = delete;
    KeyWait& operator=(const KeyWait&) = delete;

   private:
    PosixTerminalModes& modes_;
    std::sig_atomic_t before_;
  };
  // The found modes for good: the run is over.
  void End();

  // The shell takes the terminal (the program stops or ends): the found modes, even from the
  // background, until TakeBack.
  void GiveBack();
  // The program goes on: the modes of the run as it stands (raw in a key wait), set again
  // whatever the shell left, when the program is in the foreground.
  void TakeBack();
  // Whether the program's process group has the terminal. A terminal that is not the program's
  // controlling one has no foreground to lose.
  bool InForeground() const;
  // In the foreground, with the run's modes set.
  bool HaveTheTerminal() override;

 private:
  // What the run wants of the terminal.
  enum Modes : std::sig_atomic_t { kFound, kRun, kKeyWait, kUnknown };

  void Want(std::sig_atomic_t modes);
  // The wanted modes, unless they are what the terminal was last given; in the background only
  // the found ones.
  void Apply();

  const int fd_;
  bool usable_ = false;
  termios found_{};
  termios run_{};
  termios keyWait_{};
  volatile std::sig_atomic_t wanted_ = kFound;
  volatile std::sig_atomic_t applied_ = kFound;
  bool ended_ = false;
};

}  // namespace tolvarek
