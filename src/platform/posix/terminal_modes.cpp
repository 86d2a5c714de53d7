#include "platform/posix/terminal_modes.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace tolvarek {

namespace {

// What the terminate handler gives back: the handler can reach nothing else.
PosixTerminalModes* modesToGiveBack = nullptr;
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void GiveModesBackAndTerminate() {
  if (modesToGiveBack != nullptr) modesToGiveBack->End();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

void GiveModesBackOnTerminate(PosixTerminalModes* modes) {
  static const bool installed = [] {
    previousTerminate = std::set_terminate(GiveModesBackAndTerminate);
    return true;
  }();
  static_cast<void>(installed);
  modesToGiveBack = modes;
}

// A program in the background may still put the terminal back as it found it: with SIGTTOU
// blocked the terminal takes the change instead of stopping the program.
void SetEvenInTheBackground(int fd, const termios& modes) {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &previous);
  ::tcsetattr(fd, TCSANOW, &modes);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

termios WithoutEcho(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  return modes;
}

termios Raw(termios modes) {
  modes = WithoutEcho(modes);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  // Enter arrives as CR, the character it gives on the board's machine.
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IGNCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

PosixTerminalModes::PosixTerminalModes(int fd) : fd_(fd) {
  usable_ = ::tcgetattr(fd, &found_) == 0;
  run_ = WithoutEcho(found_);
  keyWait_ = Raw(found_);
  GiveModesBackOnTerminate(this);
}

PosixTerminalModes::~PosixTerminalModes() {
  End();
  if (modesToGiveBack == this) modesToGiveBack = nullptr;
}

PosixTerminalModes::KeyWait::KeyWait(PosixTerminalModes& modes)
    : modes_(modes), before_(modes.wanted_) {
  modes_.Want(kKeyWait);
}

PosixTerminalModes::KeyWait::~KeyWait() {
  modes_.Want(before_);
}

void PosixTerminalModes::BeginRun() {
  Want(kRun);
}

void PosixTerminalModes::End() {
  ended_ = true;
  Want(kFound);
}

void PosixTerminalModes::Want(std::sig_atomic_t modes) {
  wanted_ = ended_ ? kFound : modes;
  Apply();
}

void PosixTerminalModes::GiveBack() {
  if (!usable_) return;
  SetEvenInTheBackground(fd_, found_);
  applied_ = kFound;
}

// The shell may have changed the modes meanwhile, so they are set again whatever was set last.
void PosixTerminalModes::TakeBack() {
  applied_ = kUnknown;
  Apply();
}

bool PosixTerminalModes::InForeground() const {
  const pid_t owner = ::tcgetpgrp(fd_);
  return owner < 0 || owner == ::getpgrp();
}

bool PosixTerminalModes::HaveTheTerminal() {
  if (!InForeground()) return false;
  Apply();
  return true;
}

void PosixTerminalModes::Apply() {
  const std::sig_atomic_t wanted = wanted_;
  if (!usable_ || wanted == applied_) return;
  if (wanted == kFound) {
    SetEvenInTheBackground(fd_, found_);
  } else if (InForeground()) {
    ::tcsetattr(fd_, TCSANOW, wanted == kKeyWait ? &keyWait_ : &run_);
  } else {
    return;
  }
  applied_ = wanted;
}

}  // namespace tolvarek
