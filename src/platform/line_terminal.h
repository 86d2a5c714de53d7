#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvarek {

// The sysop's terminal spoken to in lines, the way a command-line program asks its questions:
// plain text in the terminal's own encoding, typed answers echoed and edited by the terminal, not
// the 80x25 console. The program's side is UTF-8.
class LineTerminal {
 public:
  virtual ~LineTerminal() = default;

  // Whether standard input and output are a terminal that a sysop types at. Otherwise nothing is
  // read, and what is written goes to standard output as UTF-8.
  virtual bool IsTerminal() const = 0;
  // Text at the terminal's cursor; "\n" ends a line.
  virtual void Write(std::string_view utf8) = 0;
  // One line as typed, without its line end; nothing once the input has ended (Ctrl-D, or Ctrl-Z
  // and Enter on Windows). A line the terminal did not send as text of its encoding comes back as
  // it came, for the caller to refuse.
  virtual std::optional<std::string> ReadLine() = 0;
};

}  // namespace tolvarek
