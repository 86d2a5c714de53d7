#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tolvarek {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// What the 80x25 console shows: one code page 437 byte a cell, and the cursor (1-based; a
// column of 81 means the row is full and the cursor is shown on column 80).
struct ScreenImage {
  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> Cells{};
  int CursorRow = 1;
  int CursorColumn = 1;
};

// Where console output ends up. On a terminal, text written before the first screen flows at
// the terminal's cursor; after that the screen image is drawn. When standard output is
// redirected, everything is a byte stream.
class Display {
 public:
  virtual ~Display() = default;

  // True when standard output is not a terminal: console text is then a byte stream and the
  // screen image is never shown.
  virtual bool IsStream() const = 0;
  // Code page 437 text at the output's cursor: stream bytes as they are, or glyphs on a
  // terminal before the first screen.
  virtual void WriteText(std::string_view cp437) = 0;
  // WriteText of the same text `times` over: a display may hand the copies over without
  // copying each.
  virtual void WriteRepeated(std::string_view cp437, std::uint64_t times) {
    for (; times > 0; --times) WriteText(cp437);
  }
  // A line end in the flowing output: CR LF.
  virtual void WriteLineEnd() = 0;
  // The screen changed; the display draws it when it can (at most about 60 times a second).
  virtual void ShowScreen(const ScreenImage& screen) = 0;
  // The program passes by between screens (a long step that changes nothing on them): a display
  // may draw now what waits, a screen or a redraw the host asked for, when a frame is due.
  virtual void CatchUp() {}
  // Everything written or shown so far reaches the host now (before a key wait, at exit).
  virtual void Flush() = 0;
  // Lines that share the terminal come next (standard error): a screen that has been drawn is
  // drawn in full, and the terminal's cursor goes below its last row. A stream, and text that
  // flowed at the terminal's cursor, have nothing to make room for.
  virtual void LeaveScreen() {}
  // Lines of standard error (UTF-8) are to show below the screen while it still stands: on a
  // terminal whose window has rows for them there, the screen is drawn, the terminal's cursor
  // goes to the first of those rows, and true; otherwise nothing happens and false.
  virtual bool MakeRoomBelow(std::span<const std::string> lines) {
    static_cast<void>(lines);
    return false;
  }
  // The program ends: everything reaches the host, and on a terminal its cursor goes below what
  // the screen shows, where the shell's prompt is to come.
  virtual void Finish() { Flush(); }
};

}  // namespace tolvarek
