#pragma once

#include <span>
#include <string>

namespace tolvarek {

// The host's stream for lines beside the console (standard error on a POSIX host): what the
// program tells the sysop in the host's terms, such as the file whose failure ended a run. The
// console's own messages are the DOS program's and name no file.
class MessageStream {
 public:
  virtual ~MessageStream() = default;

  // Writes each line after the program's name. On a terminal that shows the console's screen,
  // the lines come after the screen's last row, never inside the screen.
  virtual void WriteLines(std::span<const std::string> lines) = 0;
  // The same lines now, while the console's screen still stands (before a key wait), where they
  // fit below it on the terminal without moving it; true when they were written. Elsewhere
  // (a stream, a window with no room) nothing is written and the lines wait for WriteLines.
  virtual bool WriteLinesBelowTheScreen(std::span<const std::string> lines) {
    static_cast<void>(lines);
    return false;
  }
};

}  // namespace tolvarek
