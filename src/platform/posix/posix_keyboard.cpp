#include "platform/posix/posix_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tolvarek {

namespace {

// Whether a byte arrives within the time (none: no limit). A signal that interrupts the wait (a
// resized window) does not shorten it, lest a cursor key be cut in two.
bool InputArrives(int fd, std::optional<std::chrono::milliseconds> timeout) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int wait = -1;
    if (timeout) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      wait = static_cast<int>(std::max(*timeout - waited, std::chrono::milliseconds(0)).count());
    }
    pollfd request{fd, POLLIN, 0};
    const int ready = ::poll(&request, 1, wait);
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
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
      InputArrives(fd, std::nullopt);
      continue;
    }
    return std::nullopt;
  }
}

}  // namespace

PosixKeyboard::PosixKeyboard(int fd) : fd_(fd) {}

PosixKeyboard::PosixKeyboard(PosixTerminalModes& terminal)
    : fd_(terminal.Descriptor()), terminal_(&terminal) {}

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
      if (InputArrives(fd_, patience)) {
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

}  // namespace tolvarek
