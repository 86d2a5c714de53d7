/*
 * Re-encodes UTF-8 text as UTF-16 bytes in either byte order, one decoded character at a time.
 */
#include "support/utf16_text.h"

#include "base/unicode.h"

namespace tolvarek {

std::string Utf16WithMark(std::string_view utf8, bool bigEndian) {
  std::string bytes;
  const auto unit = [&](char32_t value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  // Even empty text yields these two bytes: FF FE little-endian, FE FF big-endian.
  unit(0xFEFF);
  for (std::size_t at = 0; at < utf8.size();) {
    const DecodedCharacter character = DecodeUtf8(utf8.substr(at));
    at += character.Length;
    if (character.CodePoint < 0x10000) {
      unit(character.CodePoint);
    } else {
      // A surrogate pair, high half first: U+1F600 leaves 0xF600, giving 0xD83D then 0xDE00.
      unit(0xD800 + ((character.CodePoint - 0x10000) >> 10));
      unit(0xDC00 + ((character.CodePoint - 0x10000) & 0x3FF));
    }
  }
  return bytes;
}

}  // namespace tolvarek
