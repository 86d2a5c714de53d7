#pragma once

// libvterm as the terminal that the sysop or a caller looks at, for tests that check what a real
// terminal makes of our output. Only there when libvterm-dev is installed.

namespace tolvarek {
// Why a test that checks against libvterm skips without it.
inline constexpr const char* kNoTerminalEmulator =
    "needs libvterm as the terminal to check against: install libvterm-dev (builds for Linux)";
}  // namespace tolvarek

#ifdef TOLVAREK_HAVE_LIBVTERM

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tolvarek {

// A code point as UTF-8.
std::string Utf8(std::uint32_t codePoint);

// What a caller's terminal with a code page 437 font is fed: control codes as they are, to act,
// bytes 128 to 255 as their glyphs in UTF-8.
std::string AsCodePage437Terminal(std::string_view bytes);

struct EmulatedCell {
  std::uint32_t Character = 0;  // 0 for a cell never written
  int Foreground = -1;          // palette index, bold colours as 8 to 15; -1 the default
  bool Bold = false;
};

// libvterm playing the sysop's terminal.
class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns) : vterm_(vterm_new(rows, columns)), columns_(columns) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    callbacks_.sb_pushline = [](int, const VTermScreenCell*, void* user) {
      ++static_cast<EmulatedTerminal*>(user)->scrolledLines_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~EmulatedTerminal() { vterm_free(vterm_); }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }
  // The user resized the window.
  void Resize(int rows, int columns) {
    vterm_set_size(vterm_, rows, columns);
    columns_ = columns;
  }

  // The row (1-based) as UTF-8, an empty cell as a space.
  std::string Row(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
      text += cell.chars[0] == 0 ? std::string(" ") : Utf8(cell.chars[0]);
    }
    return text;
  }
  std::pair<int, int> Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
    return {position.row + 1, position.col + 1};
  }
  int ScrolledLines() const { return scrolledLines_; }
  // A cell (1-based) with its character and colours.
  EmulatedCell Cell(int row, int column) const;

 private:
  VTerm* vterm_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int columns_;
  int scrolledLines_ = 0;
};

}  // namespace tolvarek

#endif
