#include "platform/posix/terminal_signals.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix/pending_scratch.h"

namespace tolvarek {

namespace {

// What the handlers answer for. A handler can reach nothing else, so these are the process's.
PosixTerminalModes* answeredModes = nullptr;
TerminalDisplay* answeredDisplay = nullptr;
int screenDescriptor = -1;

// The interrupted code keeps its errno.
class SavedErrno {
 public:
  SavedErrno() : saved_(errno) {}
  ~SavedErrno() { errno = saved_; }
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int saved_;
};

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

// CSI row;1H and a line end, spelt out by hand: a handler may not allocate.
void LeaveTheScreen() {
  if (answeredDisplay == nullptr) return;
  const int row = answeredDisplay->RowToLeaveFrom();
  if (row <= 0) return;
  char bytes[16] = {'\x1b', '['};
  std::size_t size = 2;
  char digits[8];
  std::size_t count = 0;
  for (int rest = row; rest > 0 && count < sizeof digits; rest /= 10) {
    digits[count++] = static_cast<char>('0' + rest % 10);
  }
  while (count > 0) bytes[size++] = digits[--count];
  for (const char c : {';', '1', 'H', '\r', '\n'}) bytes[size++] = c;
  WriteAll(screenDescriptor, bytes, size);
  answeredDisplay->LeftByTheHost();
}

void TakeTheTerminalBack() {
  if (answeredModes != nullptr) answeredModes->TakeBack();
  if (answeredDisplay != nullptr) answeredDisplay->AskForRedrawInFull();
}

void SetAction(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // SA_RESTART: the program's own reads and writes go on as if nothing had happened.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(signalNumber, &action, nullptr);
}

void ChangeMask(int how, int signalNumber) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(how, &only, nullptr);
}

// The stop is raised first, while this handler holds SIGTSTP blocked: a SIGCONT from then on
// (the shell's fg as soon as it saw the rest of the job stop) takes it away, as SIGCONT does
// with every stop pending, and the program goes on without waiting for a SIGCONT that has come.
// A stop that the system drops (a process group no shell looks after) returns at once too.
void OnStop(int) {
  const SavedErrno saved;
  SetAction(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  LeaveTheScreen();
  if (answeredModes != nullptr) answeredModes->GiveBack();
  ChangeMask(SIG_UNBLOCK, SIGTSTP);
  ChangeMask(SIG_BLOCK, SIGTSTP);
  SetAction(SIGTSTP, OnStop);
  TakeTheTerminalBack();
}

void OnContinue(int) {
  const SavedErrno saved;
  TakeTheTerminalBack();
}

void OnResize(int) {
  if (answeredDisplay != nullptr) answeredDisplay->AskForRedrawInFull();
}

void OnEnd(int signalNumber) {
  LeaveTheScreen();
  if (answeredModes != nullptr) answeredModes->GiveBack();
  RemovePendingScratch();
  SetAction(signalNumber, SIG_DFL);
  ChangeMask(SIG_UNBLOCK, signalNumber);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);
}

}  // namespace

PosixTerminalSignals::PosixTerminalSignals(PosixTerminalModes* modes, TerminalDisplay* display,
                                           int screenFd) {
  answeredModes = modes;
  answeredDisplay = display;
  screenDescriptor = screenFd;
  for (const int ending : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) Catch(ending, OnEnd);
  if (modes == nullptr) return;
  Catch(SIGTSTP, OnStop);
  Catch(SIGCONT, OnContinue);
  if (display != nullptr) Catch(SIGWINCH, OnResize);
}

PosixTerminalSignals::~PosixTerminalSignals() {
  for (std::size_t i = 0; i < caughtCount_; ++i) {
    ::sigaction(caught_[i].Number, &caught_[i].Previous, nullptr);
  }
  answeredModes = nullptr;
  answeredDisplay = nullptr;
  screenDescriptor = -1;
}

sigset_t PosixTerminalSignals::AnsweredInTheFlow() {
  sigset_t answered;
  sigemptyset(&answered);
  for (const int signalNumber : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&answered, signalNumber);
  return answered;
}

void PosixTerminalSignals::Catch(int signalNumber, void (*handler)(int)) {
  Caught entry{signalNumber, {}};
  ::sigaction(signalNumber, nullptr, &entry.Previous);
  if (entry.Previous.sa_handler != SIG_DFL) return;
  SetAction(signalNumber, handler);
  caught_[caughtCount_++] = entry;
}

}  // namespace tolvarek
