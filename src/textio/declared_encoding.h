#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tolvarek {

// The encodings that a settings or date file may declare with a byte-order mark at its start:
// Notepad's "UTF-8 with BOM", the UTF-16 that Windows PowerShell 5.1 writes with `>`. A file
// without one is code page 437, as every file of the board.
enum class TextEncoding { Cp437, Utf8, Utf16LittleEndian, Utf16BigEndian };

inline constexpr std::size_t kLongestByteOrderMark = 3;

struct ByteOrderMark {
  TextEncoding Encoding = TextEncoding::Cp437;
  std::size_t Length = 0;
};
// The mark that a file's first bytes (up to kLongestByteOrderMark of them) begin with.
ByteOrderMark FindByteOrderMark(std::string_view start);

// "UTF-8", "UTF-16 (little-endian)" ...
std::string_view EncodingName(TextEncoding encoding);

// Text of a declared encoding as code page 437, a byte for each character (Cp437ByteOf).
struct DecodedText {
  std::size_t Characters = 0;
  // The bytes that those characters took.
  std::size_t BytesUsed = 0;
  // What stopped the decoding at BytesUsed, in words for the sysop: a character that code page 437
  // lacks, or bytes that are not of the encoding. Empty when nothing did.
  std::string Fault;
};
// Decodes the bytes of a file in an encoding other than code page 437 into `into` until either
// runs out, and puts where each character starts among the bytes into `starts` (as long as
// `into`). A character that the end of the bytes breaks off is left for more of them, unless
// they are the last of the file: then it is a fault.
DecodedText DecodeToCp437(TextEncoding encoding, std::string_view bytes, bool lastOfFile,
                          std::span<char> into, std::span<std::uint32_t> starts);

}  // namespace tolvarek
