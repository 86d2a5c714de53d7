/*
 * Converts between bytes, code points and screen cells for tests that compare a board's output
 * with what libvterm shows. Text is turned into UTF-8 on the way in, and cells are read back with
 * 1-based positions.
 */
#include "support/emulated_terminal.h"

#ifdef TOLVAREK_HAVE_LIBVTERM

#include "platform/cp437.h"

namespace tolvarek {

std::string AsCodePage437Terminal(std::string_view bytes) {
  std::string fed;
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      fed.push_back(byte);
    } else {
      fed.append(Cp437Glyph(static_cast<unsigned char>(byte)));
    }
  }
  return fed;
}

// 0xE9 takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
std::string Utf8(std::uint32_t codePoint) {
  std::string bytes;
  const auto byte = [&](std::uint32_t value) { bytes.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | (codePoint >> 6));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xE0 | (codePoint >> 12));
    byte(0x80 | ((codePoint >> 6) & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
  return bytes;
}

EmulatedCell EmulatedTerminal::Cell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  EmulatedCell result;
  result.Character = cell.chars[0];
  result.Bold = cell.attrs.bold != 0;
  // Default and direct RGB colours have no palette index to report, so Foreground stays -1.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
    result.Foreground = cell.fg.indexed.idx;
  return result;
}

}  // namespace tolvarek

#endif
