#include "platform/posix/posix_keyboard.h"

#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/terminal_signals.h"

namespace tolvarek {

namespace {

// A redirected input left non-blocking by whoever started the program: the next byte is waited
// for.
void AwaitReadable(int fd) {
  pollfd request{fd, POLLIN, 0};
  ::poll(&request, 1, -1);
}

// The next byte of the input; nothing at its end or when it cannot be read any more (a
// terminal that hung up).
std::optional<char> ReadByte(int fd) {
  for (;;) {
    char byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      AwaitReadable(fd);
      continue;
    }
    return std::nullopt;
  }
}

timespec TimespecOf(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::nanoseconds(duration - seconds).count())};
}

// Blocks the signals whose answers the flow completes for its lifetime; Waiting() is the mask
// as it was, which the wait itself takes.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t answered = PosixTerminalSignals::AnsweredInTheFlow();
    ::sigprocmask(SIG_BLOCK, &answered, &waiting_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &waiting_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  const sigset_t* Waiting() const { return &waiting_; }

 private:
  sigset_t waiting_;
};

}  // namespace

PosixKeyboard::PosixKeyboard(int fd) : fd_(fd) {}

PosixKeyboard::PosixKeyboard(PosixTerminalModes& terminal, TerminalDisplay* display)
    : fd_(terminal.Descriptor()), terminal_(&terminal), display_(display) {}
std::optional<char> PosixKeyboard::ReadKey() {
  if (IsRedirected()) return ReadByte(fd_);
  const PosixTerminalModes::KeyWait raw(*terminal_);
  for (;;) {
    const std::optional<DecodedKey> key = ReadTerminalKey();
    if (!key) return std::nullopt;
    if (key->Outcome == KeyOutcome::Character) return key->Character;
  }
}

void PosixKeyboard::AwaitAnyKey() {
  if (IsRedirected()) {
    ReadByte(fd_);
  } else {
    const PosixTerminalModes::KeyWait raw(*terminal_);
    ReadTerminalKey();
  }
}

void PosixKeyboard::DiscardTypeAhead() {
  if (IsRedirected()) return;
  ::tcflush(fd_, TCIFLUSH);
  unread_.clear();
}

// Reads byte by byte, so that no byte after the key is taken from the terminal: what the
// program does not use stays for the shell. A byte is awaited before it is read: a read while
// the shell has the terminal back (Ctrl-Z stopped the rest of the job first) would stop the
// program at once, before it gives the terminal's modes back.
std::optional<DecodedKey> PosixKeyboard::ReadTerminalKey() {
  for (;;) {
    DecodedKey key = DecodeKey(unread_, true);
    if (key.Outcome == KeyOutcome::Incomplete) {
      const std::optional<std::chrono::milliseconds> patience =
          unread_.empty() ? std::nullopt : std::optional(kSequenceGap);
      if (KeyArrives(patience)) {
        const std::optional<char> byte = ReadByte(fd_);
        if (!byte) return std::nullopt;
        unread_.push_back(*byte);
        continue;
      }
      key = DecodeKey(unread_, false);
    }
    unread_.erase(0, key.Consumed);
    return key;
  }
}

// A signal that interrupts the wait (a resized window) does not shorten it, lest a cursor key be
// cut in two: what it asked of the screen is drawn, and the wait goes on. The signals answered
// in the flow come only during the wait itself, so none is left unanswered until a key comes.
bool PosixKeyboard::KeyArrives(std::optional<std::chrono::milliseconds> timeout) {
  const HeldSignals held;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const bool inForeground = terminal_->HaveTheTerminal();
    if (display_ != nullptr) display_->Flush();
    std::optional<std::chrono::milliseconds> wait = timeout;
    if (timeout) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      wait = std::max(*timeout - waited, std::chrono::milliseconds(0));
    }
    if (!inForeground) wait = std::min(wait.value_or(kForegroundCheck), kForegroundCheck);
    const timespec patience = TimespecOf(wait.value_or(std::chrono::milliseconds(0)));
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd_, &readable);
    const int ready =
        ::pselect(fd_ + 1, &readable, nullptr, nullptr, wait ? &patience : nullptr, held.Waiting());
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
    if (timeout && std::chrono::steady_clock::now() - start >= *timeout) return false;
  }
}

}  // namespace tolvarek
