#include "platform/posix/posix_line_terminal.h"

#include <unistd.h>

#include <cerrno>

namespace tolvarek {

PosixLineTerminal::PosixLineTerminal()
    : isTerminal_(::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0),
      output_(STDOUT_FILENO) {}

// A byte at a time, so that nothing typed after the line is taken from the terminal.
std::optional<std::string> PosixLineTerminal::ReadLine() {
  if (!isTerminal_) return std::nullopt;
  std::string line;
  for (;;) {
    char byte = 0;
    const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
    if (byte == '\n') return line;
    line.push_back(byte);
  }
}

}  // namespace tolvarek
