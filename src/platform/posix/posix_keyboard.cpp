#include "platform/posix/posix_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/key_decoder.h"

namespace tolvarek {

namespace {

// What a signal handler needs to put the terminal back. A handler can reach nothing else, so
// this one piece of state is the process's.
std::atomic<int> rawModeFd{-1};
termios savedModes{};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreModesAndEnd(int signalNumber) {
  const int fd = rawModeFd.load();
  if (fd >= 0) ::tcsetattr(fd, TCSANOW, &savedModes);
  // The handler was installed with SA_RESETHAND: the signal, raised again, now ends the
  // process the default way, so the shell sees what ended it.
  ::raise(signalNumber);
}

// Raw mode for the length of one key wait. TCSANOW keeps the keys typed ahead; a signal that
// ends the program meanwhile first restores the terminal. Signals that were ignored when the
// program started (nohup) stay ignored.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    saved_ = ::tcgetattr(fd, &savedModes) == 0;
    if (!saved_) return;
    rawModeFd.store(fd);
    InstallHandlers();
    termios raw = savedModes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // Enter arrives as CR, the character it gives on the board's machine.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
  }

  ~RawMode() {
    if (!saved_) return;
    ::tcsetattr(fd_, TCSANOW, &savedModes);
    rawModeFd.store(-1);
    RestoreHandlers();
  }

  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  void InstallHandlers() {
    struct sigaction restoring {};
    restoring.sa_handler = RestoreModesAndEnd;
    restoring.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&restoring.sa_mask);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler == SIG_DFL) ::sigaction(kEndingSignals[i], &restoring, nullptr);
    }
  }

  void RestoreHandlers() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
  }

  int fd_;
  bool saved_ = false;
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

constexpr int kNoTimeout = -1;

// Whether a byte arrives within the time; a signal that interrupts the wait ends it early.
bool InputArrives(int fd, int timeoutMilliseconds) {
  pollfd request{fd, POLLIN, 0};
  return ::poll(&request, 1, timeoutMilliseconds) > 0;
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
      InputArrives(fd, kNoTimeout);
      continue;
    }
    return std::nullopt;
  }
}

}  // namespace

PosixKeyboard::PosixKeyboard(int fd) : fd_(fd), redirected_(::isatty(fd) == 0) {}

std::optional<char> PosixKeyboard::ReadKey() {
  if (redirected_) return ReadByte(fd_);
  return ReadTerminalKey();
}

void PosixKeyboard::DiscardTypeAhead() {
  if (redirected_) return;
  ::tcflush(fd_, TCIFLUSH);
  unread_.clear();
}

// Reads byte by byte, so that no byte after the key is taken from the terminal: what the
// program does not use stays for the shell.
std::optional<char> PosixKeyboard::ReadTerminalKey() {
  const RawMode raw(fd_);
  for (;;) {
    DecodedKey key = DecodeKey(unread_, true);
    if (key.Outcome == KeyOutcome::Incomplete) {
      if (unread_.empty() || InputArrives(fd_, static_cast<int>(kSequenceGap.count()))) {
        const std::optional<char> byte = ReadByte(fd_);
        if (!byte) return std::nullopt;
        unread_.push_back(*byte);
        continue;
      }
      key = DecodeKey(unread_, false);
    }
    unread_.erase(0, key.Consumed);
    if (key.Outcome == KeyOutcome::Character) return key.Character;
  }
}

}  // namespace tolvarek
