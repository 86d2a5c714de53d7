#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvarek {

// The glyph that a code page 437 byte shows on the console, as UTF-8. Codes 1 to 31 and 127 have
// glyphs of their own (ESC is a left arrow), so no byte ever acts on the host terminal.
std::string_view Cp437Glyph(unsigned char byte);
// Every byte as its glyph.
std::string Cp437ToUtf8(std::string_view cp437);
// The code page 437 bytes of a UTF-8 text whose characters are printable ASCII or glyphs of bytes
// 127 to 255 (a host file name); nothing when a character has no such byte or the text is not
// UTF-8.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// One character of a UTF-8 text: its bytes and its code point; a byte that begins no UTF-8
// character stands alone, with kNoCodePoint.
struct Utf8Character {
  std::string_view Text;
  char32_t CodePoint = 0;
};
inline constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
// The first character that Utf8ToCp437 cannot convert; nothing when all of them convert.
std::optional<Utf8Character> FirstWithoutCp437(std::string_view utf8);
// The byte that stands for a character in a text file: U+0000 to U+007F as themselves (a text's
// control codes, its line ends among them, stay what they are), the rest by the glyphs of bytes
// 128 to 255; nothing for a character that code page 437 lacks.
std::optional<char> Cp437ByteOf(char32_t character);

}  // namespace tolvarek
