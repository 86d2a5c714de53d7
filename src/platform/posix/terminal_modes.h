#pragma once

#include <termios.h>

#include <mutex>

namespace tolvarek {

// The modes of the terminal the program runs on. Whenever the shell has the terminal (before the
// run, while the program is stopped, from its end on) they are the modes the run found; during
// the run echo is off, so a key typed never shows on the screen and waits for whoever reads it;
// while a key is awaited the terminal is raw as well. Every change is made with TCSANOW, so no
// key typed ahead is lost. A program in the background leaves the modes to the job in the
// foreground, and takes the run's back when it is brought to the foreground.
//
// Any thread may call it: the answers to signals come from a thread of their own. An exception
// that no one catches gives the found modes back before the program is ended.
class PosixTerminalModes {
 public:
  // fd is a terminal; nothing is changed yet.
  explicit PosixTerminalModes(int fd);
  // The found modes, as by End.
  ~PosixTerminalModes();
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
  };
  // The program stops: the found modes until Resume.
  void Suspend();
  // The program goes on: the modes of the run as it stands (raw in a key wait), when the
  // program is in the foreground.
  void Resume();
  // The found modes for good: the run is over.
  void End();
  // Whether the program's process group has the terminal. A terminal that is not the program's
  // controlling one has no foreground to lose.
  bool InForeground() const;

 private:
  // Unknown: someone else may have changed them since they were last set.
  enum class Modes { Found, Run, KeyWait, Unknown };

  void SetKeyWait(bool waiting);
  // The caller holds mutex_.
  void ApplyLocked();
  termios ModesOf(Modes modes) const;

  const int fd_;
  bool usable_ = false;
  termios found_{};

  // Guards what the run wants and what the terminal was last given.
  std::mutex mutex_;
  bool running_ = false;
  bool keyWait_ = false;
  bool suspended_ = false;
  bool ended_ = false;
  Modes applied_ = Modes::Found;
};

}  // namespace tolvarek
