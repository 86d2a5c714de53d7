#include "platform/posix/signal_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace tolvarek {

namespace {

// The byte that Close writes: no signal has the number 0.
constexpr unsigned char kClosed = 0;

// Where the handler writes. A handler can reach nothing else, so this is the process's.
std::atomic<int> signalWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void WriteSignalNumber(int signalNumber) {
  const int savedErrno = errno;
  const auto byte = static_cast<unsigned char>(signalNumber);
  if (::write(signalWriteEnd.load(), &byte, 1) < 0) {
    // A full pipe still holds bytes to answer; the interrupted code keeps its errno either way.
  }
  errno = savedErrno;
}

// SA_RESTART: the program's own reads and writes go on as if nothing had happened.
struct sigaction Catching() {
  struct sigaction catching {};
  catching.sa_handler = WriteSignalNumber;
  catching.sa_flags = SA_RESTART;
  sigemptyset(&catching.sa_mask);
  return catching;
}

struct sigaction Uncaught() {
  struct sigaction uncaught {};
  uncaught.sa_handler = SIG_DFL;
  sigemptyset(&uncaught.sa_mask);
  return uncaught;
}

void SetAction(int signalNumber, const struct sigaction& action) {
  ::sigaction(signalNumber, &action, nullptr);
}

sigset_t Only(int signalNumber) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  return set;
}

}  // namespace

// Without a pipe nothing is caught: the signals keep their usual actions.
SignalPipe::SignalPipe(std::span<const int> signals) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  // A handler never waits: a full pipe holds plenty for the answering thread to read.
  ::fcntl(writeEnd_, F_SETFL, O_NONBLOCK);
  signalWriteEnd.store(writeEnd_);
  const struct sigaction catching = Catching();
  for (const int number : signals) {
    Caught entry{number, {}};
    ::sigaction(number, nullptr, &entry.Previous);
    if (entry.Previous.sa_handler != SIG_DFL) continue;
    ::sigaction(number, &catching, nullptr);
    caught_.push_back(entry);
  }
}

SignalPipe::~SignalPipe() {
  for (const Caught& entry : caught_) ::sigaction(entry.Number, &entry.Previous, nullptr);
  signalWriteEnd.store(-1);
  if (readEnd_ < 0) return;
  ::close(readEnd_);
  ::close(writeEnd_);
}

std::optional<int> SignalPipe::Next(std::optional<std::chrono::milliseconds> patience) {
  std::optional<unsigned char> byte;
  if (unanswered_.empty()) {
    pollfd waiting{readEnd_, POLLIN, 0};
    if (patience && ::poll(&waiting, 1, static_cast<int>(patience->count())) == 0) {
      return kNoSignal;
    }
    byte = ReadByte();
  } else {
    byte = unanswered_.front();
    unanswered_.pop_front();
  }
  if (!byte || *byte == kClosed) return std::nullopt;
  return *byte;
}

std::optional<unsigned char> SignalPipe::ReadByte() const {
  for (;;) {
    unsigned char byte = kClosed;
    const ssize_t got = ::read(readEnd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

// Without a pipe Next has nothing to wait for. A full one is being read by the answering thread.
void SignalPipe::Close() {
  if (writeEnd_ < 0) return;
  const unsigned char byte = kClosed;
  while (::write(writeEnd_, &byte, 1) < 0 && (errno == EAGAIN || errno == EINTR)) {
    pollfd room{writeEnd_, POLLOUT, 0};
    ::poll(&room, 1, -1);
  }
}

void SignalPipe::RaiseUncaught(int signalNumber) {
  SetAction(signalNumber, Uncaught());
  ::raise(signalNumber);
}

// The stop is raised at once but held back (blocked) while the program prepares: a SIGCONT from
// then on takes it away, as SIGCONT does with every stop waiting. One that came before it was
// raised reached this thread's handler before the raise returned, so its byte is in the pipe.
void SignalPipe::Stop(const std::function<void()>& prepare) {
  const sigset_t stop = Only(SIGTSTP);
  sigset_t previous;
  ::pthread_sigmask(SIG_BLOCK, &stop, &previous);
  ::raise(SIGTSTP);
  prepare();
  if (Arrived(SIGCONT)) {
    const timespec noWait{};
    ::sigtimedwait(&stop, nullptr, &noWait);
  }
  SetAction(SIGTSTP, Uncaught());
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  SetAction(SIGTSTP, Catching());
}

void SignalPipe::HoldBackContinue() {
  const sigset_t resume = Only(SIGCONT);
  ::pthread_sigmask(SIG_BLOCK, &resume, nullptr);
}

void SignalPipe::TakeContinue() {
  const sigset_t resume = Only(SIGCONT);
  ::pthread_sigmask(SIG_UNBLOCK, &resume, nullptr);
}

bool SignalPipe::Arrived(int signalNumber) {
  pollfd waiting{readEnd_, POLLIN, 0};
  while (::poll(&waiting, 1, 0) == 1) {
    const std::optional<unsigned char> byte = ReadByte();
    if (!byte) break;
    unanswered_.push_back(*byte);
  }
  return std::find(unanswered_.begin(), unanswered_.end(), signalNumber) != unanswered_.end();
}

}  // namespace tolvarek
