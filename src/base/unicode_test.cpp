/*
 * Runs tables of byte strings through the decoders and the check of whole texts, and a few code
 * points through the encoder and back. Both decoder tables share one helper, which compares kind,
 * code point and length and prints the bytes when they differ.
 */
#include "base/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tolvarek {
namespace {

using Kind = DecodedCharacter::Kind;
using namespace std::string_literals;

struct Decoded {
  Kind what;
  char32_t codePoint;
  std::size_t length;
};

// The code point is left out for NeedsMore because the UTF-16 decoder returns the waiting
// surrogate there (0xD83D for 3D D8), while the tables hold 0.
void ExpectDecoded(const DecodedCharacter& got, const Decoded& expected, std::string_view bytes) {
  EXPECT_EQ(got.What, expected.what) << testing::PrintToString(bytes);
  if (got.What != Kind::NeedsMore) {
    EXPECT_EQ(got.CodePoint, expected.codePoint) << testing::PrintToString(bytes);
  }
  EXPECT_EQ(got.Length, expected.length) << testing::PrintToString(bytes);
}

// The lengths of the faults show where decoding stopped: E2 82 followed by a bracket gives 2, as
// 82 fits after E2, but E0 80 AF gives 1, as 80 is below the A0 that E0 asks for.
TEST(DecodeUtf8, KeepsToTheStrictRules) {
  const struct {
    std::string bytes;
    Decoded decoded;
  } cases[] = {
      {"A", {Kind::Character, U'A', 1}},
      {"\xc3\xa9x", {Kind::Character, U'\u00e9', 2}},
      {"\xe2\x82\xac", {Kind::Character, U'\u20ac', 3}},
      {"\xf0\x9f\x98\x80", {Kind::Character, U'\U0001f600', 4}},
      {"\xf4\x8f\xbf\xbf", {Kind::Character, U'\U0010ffff', 4}},
      {"\xef\xbb\xbf", {Kind::Character, U'\ufeff', 3}},
      {"\xe2\x82", {Kind::NeedsMore, 0, 2}},
      {"\xf0", {Kind::NeedsMore, 0, 1}},
      {"\x82", {Kind::Invalid, 0, 1}},   // a continuation byte alone
      {"\xc3(", {Kind::Invalid, 0, 1}},  // broken off
      {"\xe2\x82(", {Kind::Invalid, 0, 2}},
      {"\xc0\xaf", {Kind::Invalid, 0, 1}},          // overlong
      {"\xe0\x80\xaf", {Kind::Invalid, 0, 1}},      // overlong
      {"\xed\xa0\x80", {Kind::Invalid, 0, 1}},      // a surrogate
      {"\xf4\x90\x80\x80", {Kind::Invalid, 0, 1}},  // beyond U+10FFFF
      {"\xff", {Kind::Invalid, 0, 1}},
  };
  for (const auto& c : cases) ExpectDecoded(DecodeUtf8(c.bytes), c.decoded, c.bytes);
}

TEST(DecodeUtf16, ReadsBothByteOrdersAndTheirSurrogatePairs) {
  const struct {
    // Texts holding a NUL need the s suffix, or the string would end at that NUL.
    std::string littleEndian;
    Decoded decoded;
  } cases[] = {
      {"A\0"s, {Kind::Character, U'A', 2}},
      {"\xac\x20", {Kind::Character, U'\u20ac', 2}},
      {"\x3d\xd8\x00\xde"s, {Kind::Character, U'\U0001f600', 4}},
      {"A", {Kind::NeedsMore, 0, 1}},
      {"\x3d\xd8", {Kind::NeedsMore, 0, 2}},
      {"\x3d\xd8"
       "A\0"s,
       {Kind::Invalid, 0xd83d, 2}},               // a high surrogate alone
      {"\x00\xde"s, {Kind::Invalid, 0xde00, 2}},  // a low surrogate alone
  };
  for (const auto& c : cases) {
    ExpectDecoded(DecodeUtf16(c.littleEndian, false), c.decoded, c.littleEndian);
    std::string bigEndian = c.littleEndian;
    // An odd last byte stays where it is, so the single A is still half a unit in either order.
    for (std::size_t at = 0; at + 1 < bigEndian.size(); at += 2)
      std::swap(bigEndian[at], bigEndian[at + 1]);
    ExpectDecoded(DecodeUtf16(bigEndian, true), c.decoded, bigEndian);
  }
}

// One code point for each encoded length from one to four bytes. Comparing the decoded length with
// the size shows that the encoder wrote nothing extra.
TEST(EncodeUtf8, GivesBackWhatDecodes) {
  for (const char32_t codePoint : {U'A', U'\u00e9', U'\u20ac', U'\U0001f600'}) {
    const std::string utf8 = EncodeUtf8(codePoint);
    const DecodedCharacter decoded = DecodeUtf8(utf8);
    EXPECT_EQ(decoded.CodePoint, codePoint);
    EXPECT_EQ(decoded.Length, utf8.size());
  }
}

// Each false case fails for its own reason: 82 cannot start a sequence, CD needs a continuation
// byte after it, C2 9B decodes to the control code U+009B, and the tab is not printable though the
// text before it is valid.
TEST(IsUtf8BeyondAscii, TellsUtf8TextFromCodePage437) {
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"Caf\xc3\xa9", true},
      {"Caf\x82", false},                  // code page 437
      {"\xcd\xcd Board \xcd\xcd", false},  // box lines of code page 437
      {"Harbour Lights", false},           // ASCII alone
      {"\xc2\x9b"
       "2J",
       false},  // a control code of UTF-8
      {"Caf\xc3\xa9\t", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8BeyondAscii(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace tolvarek
