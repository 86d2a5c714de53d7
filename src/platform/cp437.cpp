/*
 * Converts between code page 437 bytes and UTF-8 through one table of 256 glyphs. Going to UTF-8
 * is a plain index by byte; coming back, a character is decoded and searched for among the table's
 * code points, which are worked out on first use and then shared. The two ways back differ in what
 * they take below 128: names admit printable ASCII and the glyph of byte 127, text keeps its
 * control codes.
 */
#include "platform/cp437.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "base/unicode.h"

namespace tolvarek {

namespace {

// The glyph of every byte of code page 437 as UTF-8, control codes included (0 is blank).
// clang-format off
constexpr std::array<std::string_view, 256> kGlyphs{
    " ", "\xe2\x98\xba", "\xe2\x98\xbb", "\xe2\x99\xa5", "\xe2\x99\xa6", "\xe2\x99\xa3", "\xe2\x99\xa0", "\xe2\x80\xa2",
    "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x97\x99", "\xe2\x99\x82", "\xe2\x99\x80", "\xe2\x99\xaa", "\xe2\x99\xab", "\xe2\x98\xbc",
    "\xe2\x96\xba", "\xe2\x97\x84", "\xe2\x86\x95", "\xe2\x80\xbc", "\xc2\xb6", "\xc2\xa7", "\xe2\x96\xac", "\xe2\x86\xa8",
    "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x92", "\xe2\x86\x90", "\xe2\x88\x9f", "\xe2\x86\x94", "\xe2\x96\xb2", "\xe2\x96\xbc",
    " ", "!", "\"", "#", "$", "%", "&", "'",
    "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g",
    "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w",
    "x", "y", "z", "{", "|", "}", "~", "\xe2\x8c\x82",
    "\xc3\x87", "\xc3\xbc", "\xc3\xa9", "\xc3\xa2", "\xc3\xa4", "\xc3\xa0", "\xc3\xa5", "\xc3\xa7",
    "\xc3\xaa", "\xc3\xab", "\xc3\xa8", "\xc3\xaf", "\xc3\xae", "\xc3\xac", "\xc3\x84", "\xc3\x85",
    "\xc3\x89", "\xc3\xa6", "\xc3\x86", "\xc3\xb4", "\xc3\xb6", "\xc3\xb2", "\xc3\xbb", "\xc3\xb9",
    "\xc3\xbf", "\xc3\x96", "\xc3\x9c", "\xc2\xa2", "\xc2\xa3", "\xc2\xa5", "\xe2\x82\xa7", "\xc6\x92",
    "\xc3\xa1", "\xc3\xad", "\xc3\xb3", "\xc3\xba", "\xc3\xb1", "\xc3\x91", "\xc2\xaa", "\xc2\xba",
    "\xc2\xbf", "\xe2\x8c\x90", "\xc2\xac", "\xc2\xbd", "\xc2\xbc", "\xc2\xa1", "\xc2\xab", "\xc2\xbb",
    "\xe2\x96\x91", "\xe2\x96\x92", "\xe2\x96\x93", "\xe2\x94\x82", "\xe2\x94\xa4", "\xe2\x95\xa1", "\xe2\x95\xa2", "\xe2\x95\x96",
    "\xe2\x95\x95", "\xe2\x95\xa3", "\xe2\x95\x91", "\xe2\x95\x97", "\xe2\x95\x9d", "\xe2\x95\x9c", "\xe2\x95\x9b", "\xe2\x94\x90",
    "\xe2\x94\x94", "\xe2\x94\xb4", "\xe2\x94\xac", "\xe2\x94\x9c", "\xe2\x94\x80", "\xe2\x94\xbc", "\xe2\x95\x9e", "\xe2\x95\x9f",
    "\xe2\x95\x9a", "\xe2\x95\x94", "\xe2\x95\xa9", "\xe2\x95\xa6", "\xe2\x95\xa0", "\xe2\x95\x90", "\xe2\x95\xac", "\xe2\x95\xa7",
    "\xe2\x95\xa8", "\xe2\x95\xa4", "\xe2\x95\xa5", "\xe2\x95\x99", "\xe2\x95\x98", "\xe2\x95\x92", "\xe2\x95\x93", "\xe2\x95\xab",
    "\xe2\x95\xaa", "\xe2\x94\x98", "\xe2\x94\x8c", "\xe2\x96\x88", "\xe2\x96\x84", "\xe2\x96\x8c", "\xe2\x96\x90", "\xe2\x96\x80",
    "\xce\xb1", "\xc3\x9f", "\xce\x93", "\xcf\x80", "\xce\xa3", "\xcf\x83", "\xc2\xb5", "\xcf\x84",
    "\xce\xa6", "\xce\x98", "\xce\xa9", "\xce\xb4", "\xe2\x88\x9e", "\xcf\x86", "\xce\xb5", "\xe2\x88\xa9",
    "\xe2\x89\xa1", "\xc2\xb1", "\xe2\x89\xa5", "\xe2\x89\xa4", "\xe2\x8c\xa0", "\xe2\x8c\xa1", "\xc3\xb7", "\xe2\x89\x88",
    "\xc2\xb0", "\xe2\x88\x99", "\xc2\xb7", "\xe2\x88\x9a", "\xe2\x81\xbf", "\xc2\xb2", "\xe2\x96\xa0", "\xc2\xa0",
};
// clang-format on

// The character each byte's glyph is.
const std::array<char32_t, 256>& GlyphCharacters() {
  // Built on the first call and kept for the life of the program; C++ makes this initialisation
  // happen once even when threads race to it.
  static const std::array<char32_t, 256> characters = [] {
    std::array<char32_t, 256> decoded{};
    for (std::size_t byte = 0; byte < kGlyphs.size(); ++byte) {
      // One decode per entry is enough because each glyph is a single code point: entry 130, bytes
      // C3 A9, gives U+00E9.
      decoded[byte] = DecodeUtf8(kGlyphs[byte]).CodePoint;
    }
    return decoded;
  }();
  return characters;
}

// The byte from `first` up whose glyph a character is.
std::optional<char> ByteOfGlyph(char32_t character, std::size_t first) {
  const std::array<char32_t, 256>& glyphs = GlyphCharacters();
  // The lowest matching byte wins, so the start matters: from 0 a space would match byte 0 before
  // byte 32. Both callers start past the control codes, so a glyph found only there, such as the
  // section sign of byte 21, gives nothing.
  for (std::size_t byte = first; byte < glyphs.size(); ++byte) {
    if (glyphs[byte] == character) return static_cast<char>(byte);
  }
  return std::nullopt;
}

// The byte of a character in a name (Utf8ToCp437): printable ASCII as itself, the rest by the
// glyphs of bytes 127 to 255.
std::optional<char> NameByteOf(char32_t character) {
  // Control characters and U+007F fail this test and match no glyph from 127 up, so a name holding
  // a line end is refused.
  if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
  return ByteOfGlyph(character, 0x7F);
}

}  // namespace

std::string_view Cp437Glyph(unsigned char byte) {
  return kGlyphs[byte];
}

// Not reversible for every byte: 0 becomes a space and comes back as 32, and the glyphs of 1 to 31
// are refused by Utf8ToCp437.
std::string Cp437ToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  // Where char is signed, byte 130 is negative; without the cast it would index outside the table.
  for (char c : cp437) utf8.append(kGlyphs[static_cast<unsigned char>(c)]);
  return utf8;
}

// All or nothing: one bad character discards what was converted so far. Empty text gives an empty
// string, not nothing.
std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string cp437;
  for (std::size_t at = 0; at < utf8.size();) {
    const DecodedCharacter character = DecodeUtf8(utf8.substr(at));
    if (character.What != DecodedCharacter::Kind::Character) return std::nullopt;
    at += character.Length;
    const std::optional<char> byte = NameByteOf(character.CodePoint);
    if (!byte) return std::nullopt;
    cp437.push_back(*byte);
  }
  return cp437;
}

// Must accept exactly what Utf8ToCp437 accepts, hence the shared NameByteOf. The returned Text
// points into the caller's bytes and lasts only as long as they do.
std::optional<Utf8Character> FirstWithoutCp437(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const DecodedCharacter character = DecodeUtf8(utf8.substr(at));
    if (character.What != DecodedCharacter::Kind::Character)
      return Utf8Character{utf8.substr(at, 1), kNoCodePoint};
    if (!NameByteOf(character.CodePoint))
      return Utf8Character{utf8.substr(at, character.Length), character.CodePoint};
    at += character.Length;
  }
  return std::nullopt;
}

std::optional<char> Cp437ByteOf(char32_t character) {
  // U+007F is byte 127 here, while that byte's glyph, U+2302, gives nothing; NameByteOf has these
  // two the other way round.
  if (character < 0x80) return static_cast<char>(character);
  return ByteOfGlyph(character, 0x80);
}

}  // namespace tolvarek
