#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/line_terminal.h"
#include "platform/win32/win32_console_output.h"
#include "platform/win32/win32_stream_output.h"

namespace tolvarek {

// Standard input and output as a line terminal: a console is written and read in UTF-16, whatever
// its code page, with its own line editing and echo for the length of the line terminal; standard
// output that is a file or a pipe gets UTF-8.
class Win32LineTerminal final : public LineTerminal {
 public:
  Win32LineTerminal();
  // The input's modes as they were.
  ~Win32LineTerminal() override;
  Win32LineTerminal(const Win32LineTerminal&) = delete;
  Win32LineTerminal& operator=(const Win32LineTerminal&) = delete;

  bool IsTerminal() const override { return isTerminal_; }
  void Write(std::string_view utf8) override;
  std::optional<std::string> ReadLine() override;

 private:
  void* input_;
  void* output_;
  unsigned long inputMode_ = 0;
  bool isTerminal_ = false;
  bool outputIsConsole_ = false;
  Win32ConsoleOutput console_;
  Win32StreamOutput stream_;
};

}  // namespace tolvarek
