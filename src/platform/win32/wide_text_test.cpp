/*
 * Checks the UTF-8 and UTF-16 conversions against each other on code page 437 glyphs, then on
 * malformed and empty input.
 */
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace tolvarek {
namespace {

TEST(WideText, CodePage437GlyphsBothWays) {
  std::string every;
  for (int code = 1; code < 256; ++code) every.push_back(static_cast<char>(code));
  const std::string utf8 = Cp437ToUtf8(every);
  const std::wstring wide = WideOfUtf8(utf8);
  EXPECT_EQ(wide.size(), every.size());  // every glyph is one UTF-16 unit
  EXPECT_EQ(wide.substr(0, 3), L"\u263a\u263b\u2665");
  EXPECT_EQ(wide.substr(wide.size() - 2), L"\u25a0\u00a0");
  EXPECT_EQ(Utf8OfWide(wide), utf8);
}

TEST(WideText, WhatIsNoText) {
  // The b is written as an escape because a plain b after \xff would be read as another hex digit.
  EXPECT_EQ(WideOfUtf8("a\xff\x62"), L"a\ufffdb");
  EXPECT_EQ(Utf8OfWide(std::wstring(1, wchar_t{0xD800})), std::nullopt);
  EXPECT_EQ(Utf8OfWide(L""), "");
  EXPECT_EQ(WideOfUtf8(""), L"");
}

}  // namespace
}  // namespace tolvarek
