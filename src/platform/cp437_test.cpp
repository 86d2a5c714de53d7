/*
 * Checks the conversions between code page 437 and UTF-8 in both directions, over whole byte
 * ranges in loops and by chosen cases elsewhere. Control codes are where the functions differ:
 * Cp437Glyph shows them as pictures, Utf8ToCp437 refuses them and Cp437ByteOf keeps them as they
 * are. Some tests feed one function's result to another, so a wrong glyph can also show up as a
 * failed reverse conversion.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/unicode.h"

namespace tolvarek {
namespace {

TEST(Cp437Glyph, SpotChecks) {
  struct Case {
    unsigned char byte;
    std::string_view glyph;
  };
  const Case cases[] = {
      {196, "\u2500"}, {219, "\u2588"}, {254, "\u25a0"},  {27, "\u2190"},  {1, "\u263a"},
      {127, "\u2302"}, {'A', "A"},      {0x84, "\u00e4"}, {255, "\u00a0"}, {0, " "},
  };
  // The braces turn the byte into an int, so a failure prints its number and not a raw character.
  for (const Case& c : cases) EXPECT_EQ(Cp437Glyph(c.byte), c.glyph) << int{c.byte};
}

TEST(Cp437Glyph, NoByteReachesTheTerminalAsAControlCode) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string_view glyph = Cp437Glyph(static_cast<unsigned char>(byte));
    // An empty glyph would pass the loop below without a single check.
    ASSERT_FALSE(glyph.empty());
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so looking at single bytes
    // finds just the ASCII control codes. Without the cast, a signed char would make those bytes
    // negative and thus below 0x20.
    for (char c : glyph) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << byte;
  }
}

TEST(Utf8ToCp437, RoundTripsNameBytes) {
  std::string every;
  // Starts at 0x20 because Utf8ToCp437 takes no glyphs of lower codes; 127 is included and comes
  // back from its own glyph.
  for (int byte = 0x20; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(every)), every);
  EXPECT_EQ(Utf8ToCp437("M\u00dcLLER.TXT"), "M\x9aLLER.TXT");
}

// Three different reasons to refuse: a character without a byte, a byte that is not UTF-8, and a
// tab, which is ASCII but not printable.
TEST(Utf8ToCp437, RefusesWhatCodePage437CannotName) {
  EXPECT_FALSE(Utf8ToCp437("\u4e2d.TXT").has_value());
  EXPECT_FALSE(Utf8ToCp437("bad\xff").has_value());
  EXPECT_FALSE(Utf8ToCp437("tab\there").has_value());
}

// A text's characters: ASCII as itself, control codes too; the rest by the glyphs of 128 to 255.
TEST(Cp437ByteOf, TakesTextCharactersByTheirGlyphs) {
  for (int byte = 0; byte < 128; ++byte) {
    EXPECT_EQ(Cp437ByteOf(static_cast<char32_t>(byte)), static_cast<char>(byte)) << byte;
  }
  for (int byte = 128; byte < 256; ++byte) {
    const char32_t glyph = DecodeUtf8(Cp437Glyph(static_cast<unsigned char>(byte))).CodePoint;
    EXPECT_EQ(Cp437ByteOf(glyph), static_cast<char>(byte)) << byte;
  }
  const struct {
    char32_t character;
    std::optional<char> byte;
  } cases[] = {
      {U'\u00e9', '\x82'},           {U'\u00a0', '\xff'},       {U'\u2500', '\xc4'},
      {U'\u03c0', '\xe3'},           {U'\u20ac', std::nullopt},  // the euro sign
      {U'\u263a', std::nullopt},  // the glyph of byte 1, which stands for a control code
      {U'\u2302', std::nullopt},  // the glyph of DEL
      {U'\U0001f600', std::nullopt},
  };
  for (const auto& c : cases) {
    // The cast prints the code point as a number; C++20 has no output of a char32_t to a narrow
    // stream.
    EXPECT_EQ(Cp437ByteOf(c.character), c.byte) << static_cast<std::uint32_t>(c.character);
  }
}

// A character cut short is reported by its first byte alone: the text ending in \xe2\x82 yields
// \xe2 with kNoCodePoint, not both bytes.
TEST(FirstWithoutCp437, NamesTheCharacterThatStopsTheConversion) {
  const struct {
    std::string_view utf8;
    std::string_view character;  // empty: every one converts
    char32_t codePoint = 0;
  } cases[] = {
      {"Caf\u00e9 \u2591\u2552", ""},
      {"Price \u20ac5, or \u00a35", "\u20ac", 0x20ac},
      {"\u4e2d", "\u4e2d", 0x4e2d},
      {"smile \U0001F600", "\U0001F600", 0x1f600},
      {"tab\there", "\t", 9},
      {"bad\xff!", "\xff", kNoCodePoint},
      {"cut \xe2\x82", "\xe2", kNoCodePoint},
  };
  for (const auto& c : cases) {
    const std::optional<Utf8Character> first = FirstWithoutCp437(c.utf8);
    EXPECT_EQ(first.has_value(), !c.character.empty()) << c.utf8;
    // Nothing to compare when every character converts; if that was unexpected, the line above has
    // already failed, and the empty optional must not be dereferenced.
    if (!first) continue;
    EXPECT_EQ(first->Text, c.character) << c.utf8;
    EXPECT_EQ(first->CodePoint, c.codePoint) << c.utf8;
  }
}

}  // namespace
}  // namespace tolvarek
