/*
 * Opens a pseudo-terminal pair and records what is written to its terminal side. The recorder's
 * thread polls the controlling side, appends each block to a buffer under a mutex and wakes the
 * waiters. TakeOutput sends a mark after the output and takes the bytes that arrived before it.
 * The recorder holds only a reference, so the terminal must outlive it.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace tolvarek {

namespace {

constexpr auto kPatience = std::chrono::seconds(10);
// Written through the terminal after the output under test so that the recorder knows when it
// has everything; no display ever writes it.
constexpr std::string_view kEndMark = "<<end of recorded output>>";

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

PseudoTerminal::PseudoTerminal(int rows, int columns) {
  // O_NOCTTY, here and on the other side, keeps the pair from becoming the controlling terminal of
  // the test process.
  controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
  Require(controller_ >= 0 && ::grantpt(controller_) == 0 && ::unlockpt(controller_) == 0,
          "no pseudo-terminal");
  terminal_ = ::open(::ptsname(controller_), O_RDWR | O_NOCTTY);
  Require(terminal_ >= 0, "pseudo-terminal cannot be opened");
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  Require(::ioctl(terminal_, TIOCSWINSZ, &size) == 0, "pseudo-terminal size refused");
}

PseudoTerminal::~PseudoTerminal() {
  ::close(terminal_);
  ::close(controller_);
}

void PseudoTerminal::Type(std::string_view keys) const {
  Require(::write(controller_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()),
          "keys not typed");
}

termios PseudoTerminal::Modes() const {
  termios modes{};
  Require(::tcgetattr(terminal_, &modes) == 0, "terminal modes unreadable");
  return modes;
}

bool PseudoTerminal::AwaitRawMode(const std::atomic<bool>& stopWaiting) const {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  // Raw mode is recognised by ICANON being off, looked up every millisecond until kPatience runs
  // out.
  while ((Modes().c_lflag & ICANON) != 0) {
    if (stopWaiting || std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The thread starts while the members are being initialised. reader_ is declared last, so the
// mutex, the buffer and the stop flag already exist when Record uses them.
TerminalRecorder::TerminalRecorder(const PseudoTerminal& terminal)
    : terminal_(terminal), reader_([this] { Record(); }) {}

TerminalRecorder::~TerminalRecorder() {
  // Record looks at the flag between polls of at most 10 ms, so the join is short; it must end
  // before the members it uses go.
  stopping_ = true;
  reader_.join();
}

std::string TerminalRecorder::TakeOutput() {
  const int fd = terminal_.TerminalSide();
  Require(::write(fd, kEndMark.data(), kEndMark.size()) == static_cast<ssize_t>(kEndMark.size()),
          "end mark not written");
  Require(AwaitOutput(kEndMark), "end mark never arrived");
  // AwaitOutput has let go of the lock by now, but the thread only appends, so the mark is still
  // there. With "ab" before the mark, "ab" is returned and the mark is erased along with it.
  const std::lock_guard lock(mutex_);
  const std::size_t end = recorded_.find(kEndMark);
  std::string output = recorded_.substr(0, end);
  recorded_.erase(0, end + kEndMark.size());
  return output;
}

bool TerminalRecorder::AwaitOutput(std::string_view text) {
  std::unique_lock lock(mutex_);
  return grew_.wait_for(lock, kPatience, [&] { return recorded_.find(text) != std::string::npos; });
}

void TerminalRecorder::Record() {
  char block[4096];
  while (!stopping_) {
    pollfd request{terminal_.ControllingSide(), POLLIN, 0};
    if (::poll(&request, 1, 10) <= 0) continue;
    const ssize_t got = ::read(terminal_.ControllingSide(), block, sizeof block);
    if (got <= 0) continue;
    {
      const std::lock_guard lock(mutex_);
      recorded_.append(block, static_cast<std::size_t>(got));
    }
    grew_.notify_all();
  }
}

}  // namespace tolvarek
