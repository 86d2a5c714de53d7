/*
 * Turns the start of a run of UTF-8 or UTF-16 bytes into one code point, and a code point back
 * into UTF-8. The decoders keep no state between calls: the caller moves on by the length
 * returned, as the check of a whole text at the end does. That check joins the UTF-8 decoder with
 * the printable test and gives up at the first character that fails either.
 */
#include "base/unicode.h"

namespace tolvarek {

namespace {

using Kind = DecodedCharacter::Kind;

// Both at and at + 1 must lie inside bytes. The casts keep a byte such as 0xAC from being
// sign-extended: AC 20 in little-endian order gives 0x20AC.
char32_t Utf16Unit(std::string_view bytes, std::size_t at, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return bigEndian ? char32_t{first} << 8 | second : char32_t{second} << 8 | first;
}

bool IsSurrogate(char32_t codePoint) {
  return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

}  // namespace

// The lead byte gives the length and the top bits, and each later byte adds six more: E2 82 AC
// goes from 0x2 to 0x82 to 0x20AC.
DecodedCharacter DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Kind::Character, lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The range of the byte after the lead, which rules out overlong forms, surrogates and what
  // lies beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    // After E0, a byte below A0 would spell a value under 0x800, which fits in two bytes; after
    // ED, one above 9F would reach 0xD800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {Kind::Invalid, 0, 1};
  }
  for (std::size_t at = 1; at < length; ++at) {
    // Length counts only the bytes that fitted, so the one that broke the sequence is read again
    // as a possible start: E2 82 28 gives 2, leaving the 28.
    if (at >= bytes.size()) return {Kind::NeedsMore, 0, at};
    const auto next = static_cast<unsigned char>(bytes[at]);
    if (next < low || next > high) return {Kind::Invalid, 0, at};
    // Only the second byte has a narrowed range.
    low = 0x80;
    high = 0xBF;
    codePoint = codePoint << 6 | (next & 0x3Fu);
  }
  return {Kind::Character, codePoint, length};
}

DecodedCharacter DecodeUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() < 2) return {Kind::NeedsMore, 0, bytes.size()};
  const char32_t unit = Utf16Unit(bytes, 0, bigEndian);
  if (!IsSurrogate(unit)) return {Kind::Character, unit, 2};
  if (unit >= 0xDC00) return {Kind::Invalid, unit, 2};
  if (bytes.size() < 4) return {Kind::NeedsMore, unit, bytes.size()};
  const char32_t next = Utf16Unit(bytes, 2, bigEndian);
  // Only the first unit is given up, since the next may be a character of its own.
  if (next < 0xDC00 || next > 0xDFFF) return {Kind::Invalid, unit, 2};
  // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  return {Kind::Character, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), 4};
}

std::string EncodeUtf8(char32_t codePoint) {
  std::string utf8;
  const auto byte = [&](char32_t bits) { utf8.push_back(static_cast<char>(bits)); };
  if (codePoint < 0x80) {
    byte(codePoint);
  } else if (codePoint < 0x800) {
    byte(0xC0 | codePoint >> 6);
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | codePoint >> 12);
    byte(0x80 | (codePoint >> 6 & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | codePoint >> 18);
    byte(0x80 | (codePoint >> 12 & 0x3F));
    byte(0x80 | (codePoint >> 6 & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
  return utf8;
}

bool IsPrintableCharacter(char32_t codePoint) {
  if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) return false;
  if (IsSurrogate(codePoint) || codePoint > 0x10FFFF) return false;
  // The soft hyphen, the marks of zero width and of writing direction, the line and paragraph
  // separators, the invisible operators, the byte-order mark.
  return codePoint != 0xAD && !(codePoint >= 0x200B && codePoint <= 0x200F) &&
         !(codePoint >= 0x2028 && codePoint <= 0x202E) &&
         !(codePoint >= 0x2060 && codePoint <= 0x206F) && codePoint != 0xFEFF;
}

bool IsUtf8BeyondAscii(std::string_view text) {
  bool beyondAscii = false;
  for (std::size_t at = 0; at < text.size();) {
    // A sequence cut off at the end of text comes back as NeedsMore, and so fails the whole text.
    const DecodedCharacter character = DecodeUtf8(text.substr(at));
    if (character.What != Kind::Character || !IsPrintableCharacter(character.CodePoint)) {
      return false;
    }
    beyondAscii = beyondAscii || character.CodePoint >= 0x80;
    at += character.Length;
  }
  return beyondAscii;
}

}  // namespace tolvarek
