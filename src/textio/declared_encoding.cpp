/*
 * Recognises a byte-order mark and turns UTF-8 or UTF-16 bytes into code page 437, one byte for
 * each character. DecodeToCp437 works through a block until the output is full, the bytes run out
 * or a character cannot be taken. In the last case it words the fault with the helpers above it
 * and keeps what it has converted so far.
 */
#include "textio/declared_encoding.h"

#include <array>
#include <cstdio>
#include <optional>

#include "base/unicode.h"
#include "platform/cp437.h"

namespace tolvarek {

namespace {

using Kind = DecodedCharacter::Kind;

// Whatever is neither UTF-8 nor big-endian is decoded as little-endian UTF-16, so code page 437
// must not be passed here.
DecodedCharacter DecodeCharacter(TextEncoding encoding, std::string_view bytes) {
  if (encoding == TextEncoding::Utf8) return DecodeUtf8(bytes);
  return DecodeUtf16(bytes, encoding == TextEncoding::Utf16BigEndian);
}

std::string CharacterName(char32_t codePoint) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(codePoint));
  std::string text = name.data();
  if (IsPrintableCharacter(codePoint)) text += " (" + EncodeUtf8(codePoint) + ")";
  return text;
}

std::string ByteNames(std::string_view bytes) {
  std::string names;
  for (const char byte : bytes) {
    std::array<char, 4> name{};
    // The cast keeps a byte such as EF from being widened as a negative number where char is
    // signed, which would print as FFF in this array.
    std::snprintf(name.data(), name.size(), "%02X", static_cast<unsigned char>(byte));
    if (!names.empty()) names += ' ';
    names += name.data();
  }
  return names;
}

std::string InvalidCharacter(TextEncoding encoding, std::string_view bytes,
                             const DecodedCharacter& character) {
  if (encoding == TextEncoding::Utf8) {
    const bool one = character.Length == 1;
    return (one ? "the byte " : "the bytes ") + ByteNames(bytes.substr(0, character.Length)) +
           (one ? " is" : " are") + " no UTF-8 character";
  }
  // A UTF-16 unit takes two bytes, so a shorter length means a single byte was left at the end.
  if (character.Length < 2) return "the file ends in half a UTF-16 character";
  return CharacterName(character.CodePoint) +
         " is half a UTF-16 surrogate pair, without its other half";
}

}  // namespace

ByteOrderMark FindByteOrderMark(std::string_view start) {
  if (start.starts_with("\xef\xbb\xbf")) return {TextEncoding::Utf8, 3};
  if (start.starts_with("\xff\xfe")) return {TextEncoding::Utf16LittleEndian, 2};
  if (start.starts_with("\xfe\xff")) return {TextEncoding::Utf16BigEndian, 2};
  return {};
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Utf16LittleEndian:
      return "UTF-16 (little-endian)";
    case TextEncoding::Utf16BigEndian:
      return "UTF-16 (big-endian)";
    case TextEncoding::Cp437:
      break;
  }
  return "code page 437";
}

// starts must be at least as long as into, whose size alone is checked. It receives the offset in
// bytes at which each character began: characters of 1, 2 and 1 bytes give 0, 1 and 3, with
// BytesUsed at 4.
DecodedText DecodeToCp437(TextEncoding encoding, std::string_view bytes, bool lastOfFile,
                          std::span<char> into, std::span<std::uint32_t> starts) {
  DecodedText text;
  while (text.Characters < into.size() && text.BytesUsed < bytes.size()) {
    const std::string_view rest = bytes.substr(text.BytesUsed);
    DecodedCharacter character = DecodeCharacter(encoding, rest);
    if (character.What == Kind::NeedsMore) {
      // A character cut off by the end of the block is no fault while more of the file follows:
      // BytesUsed stops before it, so it can be given again with the bytes after it.
      if (!lastOfFile) break;
      character.What = Kind::Invalid;
    }
    if (character.What == Kind::Invalid) {
      text.Fault = InvalidCharacter(encoding, rest, character);
      break;
    }
    const std::optional<char> byte = Cp437ByteOf(character.CodePoint);
    if (!byte) {
      text.Fault = CharacterName(character.CodePoint) + " is not in code page 437";
      break;
    }
    into[text.Characters] = *byte;
    starts[text.Characters] = static_cast<std::uint32_t>(text.BytesUsed);
    ++text.Characters;
    text.BytesUsed += character.Length;
  }
  return text;
}

}  // namespace tolvarek
