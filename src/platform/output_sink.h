#pragma once

#include <span>
#include <string_view>

#include "platform/display.h"

namespace tolvarek {

// Where a display's bytes go: the host's standard output. Console output has no failure the
// board could report: a sink hands the bytes over whole, and once the output is gone (a reader
// that closed its pipe) it drops them without a word, so that the run still finishes its files.
class OutputSink {
 public:
  virtual ~OutputSink() = default;

  virtual void Write(std::string_view bytes) = 0;
  // The pieces one after the other, as few host calls as the host allows (a redirected console
  // hands over many copies of one buffer at a time).
  virtual void WritePieces(std::span<const std::string_view> pieces) = 0;
};

// The size of a terminal's window, in character cells.
struct WindowSize {
  int Rows = kScreenRows;
  int Columns = kScreenColumns;
  bool operator==(const WindowSize&) const = default;
};

// The output of a terminal, whose window the display fits its screen into.
class TerminalSink : public OutputSink {
 public:
  // The window as it is now; the console's 25 rows of 80 columns when the host cannot tell.
  virtual WindowSize Window() const = 0;
};

}  // namespace tolvarek
