#pragma once

#include <span>
#include <string_view>

#include "platform/output_sink.h"

namespace tolvarek {

// The console window that shows the console screen, in the classic console and in Windows
// Terminal alike. Its text comes as UTF-8 (the glyphs of code page 437 and the terminal sequences
// of the display) and goes to the console as UTF-16. The console takes the sequences as a
// terminal does once Win32ConsoleSession has switched it to (Windows 10 and later); a line feed
// alone starts a new line, as a terminal's output processing makes it.
class Win32ConsoleOutput final : public TerminalSink {
 public:
  explicit Win32ConsoleOutput(void* console) : console_(console) {}

  void Write(std::string_view utf8) override;
  void WritePieces(std::span<const std::string_view> pieces) override;
  // The console's window, which may be smaller or larger than its buffer.
  WindowSize Window() const override;

 private:
  void* console_;
};

}  // namespace tolvarek
