#include "platform/posix/terminal_modes.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace tolvarek {

namespace {

// What the terminate handler gives back: the handler can reach nothing else.
std::atomic<PosixTerminalModes*> modesToGiveBack{nullptr};
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void GiveModesBackAndTerminate() {
  if (PosixTerminalModes* modes = modesToGiveBack.load()) modes->End();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void GiveModesBackOnTerminate(PosixTerminalModes* modes) {
  static const bool installed = [] {
    previousTerminate = std::set_terminate(GiveModesBackAndTerminate);
    return true;
  }();
  static_cast<void>(installed);
  modesToGiveBack.store(modes);
}

// A program in the background may still put the terminal back as it found it: with SIGTTOU
// blocked the terminal takes the change instead of stopping the program.
void SetEvenInTheBackground(int fd, const termios& modes) {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  ::tcsetattr(fd, TCSANOW, &modes);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

PosixTerminalModes::PosixTerminalModes(int fd) : fd_(fd) {
  usable_ = ::tcgetattr(fd, &found_) == 0;
  GiveModesBackOnTerminate(this);
}

PosixTerminalModes::~PosixTerminalModes() {
  End();
  PosixTerminalModes* self = this;
  modesToGiveBack.compare_exchange_strong(self, nullptr);
}

PosixTerminalModes::KeyWait::KeyWait(PosixTerminalModes& modes) : modes_(modes) {
  modes_.SetKeyWait(true);
}

PosixTerminalModes::KeyWait::~KeyWait() {
  modes_.SetKeyWait(false);
}

void PosixTerminalModes::BeginRun() {
  const std::lock_guard lock(mutex_);
  running_ = true;
  ApplyLocked();
}

void PosixTerminalModes::SetKeyWait(bool waiting) {
  const std::lock_guard lock(mutex_);
  keyWait_ = waiting;
  ApplyLocked();
}

void PosixTerminalModes::Suspend() {
  const std::lock_guard lock(mutex_);
  suspended_ = true;
  ApplyLocked();
}

// The shell may have changed the modes meanwhile, so they are set again whatever was set last.
// A program continued in the background changes nothing and gets its modes when it comes to the
// foreground.
void PosixTerminalModes::Resume() {
  const std::lock_guard lock(mutex_);
  suspended_ = false;
  if (!InForeground()) return;
  applied_ = Modes::Unknown;
  ApplyLocked();
}

void PosixTerminalModes::End() {
  const std::lock_guard lock(mutex_);
  ended_ = true;
  ApplyLocked();
}

bool PosixTerminalModes::InForeground() const {
  const pid_t owner = ::tcgetpgrp(fd_);
  return owner < 0 || owner == ::getpgrp();
}

void PosixTerminalModes::ApplyLocked() {
  if (!usable_) return;
  Modes wanted = Modes::Found;
  if (running_ || keyWait_) wanted = keyWait_ ? Modes::KeyWait : Modes::Run;
  if (suspended_ || ended_) wanted = Modes::Found;
  if (wanted == applied_) return;
  if (wanted == Modes::Found) {
    SetEvenInTheBackground(fd_, found_);
  } else if (InForeground()) {
    const termios modes = ModesOf(wanted);
    ::tcsetattr(fd_, TCSANOW, &modes);
  } else {
    return;
  }
  applied_ = wanted;
}

termios PosixTerminalModes::ModesOf(Modes modes) const {
  termios set = found_;
  if (modes == Modes::Found) return set;
  set.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (modes == Modes::KeyWait) {
    set.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // Enter arrives as CR, the character it gives on the board's machine.
    set.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IGNCR);
    set.c_cc[VMIN] = 1;
    set.c_cc[VTIME] = 0;
  }
  return set;
}

}  // namespace tolvarek
