#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvarek {

// One character read from the start of UTF-8 or UTF-16 bytes.
struct DecodedCharacter {
  enum class Kind {
    Character,
    // The bytes end inside a sequence that more bytes could complete (a UTF-16 surrogate that
    // waits for its pair is CodePoint).
    NeedsMore,
    // The bytes are not of the encoding: Length says how many make the fault (a UTF-8 sequence
    // broken off, or a UTF-16 surrogate without its pair, whose unit is CodePoint).
    Invalid,
  };
  Kind What = Kind::Invalid;
  char32_t CodePoint = 0;
  std::size_t Length = 0;
};

// The character that non-empty bytes start with, by the strict rules of UTF-8: no overlong form,
// no surrogate, nothing beyond U+10FFFF.
DecodedCharacter DecodeUtf8(std::string_view bytes);
// The same for UTF-16 in either byte order: a surrogate pair is one character.
DecodedCharacter DecodeUtf16(std::string_view bytes, bool bigEndian);

std::string EncodeUtf8(char32_t codePoint);

// Whether a character may be shown as itself in a line for the sysop: not a control code, a
// surrogate, a line break or a mark that shows nothing or turns the text around it.
bool IsPrintableCharacter(char32_t codePoint);

// Whether text is UTF-8 that someone meant as such: valid, printable, and holding at least one
// character beyond ASCII (code page 437 text seldom is, its bytes 128 to 255 rarely forming
// UTF-8 sequences).
bool IsUtf8BeyondAscii(std::string_view text);

}  // namespace tolvarek
