/*
 * Runs whole bulletins through HtmlPageOf and looks for exact fragments in the page it returns.
 * The first test reads the screen back as rows through PageScreenRows, while the others search the
 * raw HTML, so a change in spacing, attribute order or line ends fails them too. No state is
 * shared between tests.
 */
#include "files/html_page.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/page_text.h"

namespace tolvarek {
namespace {

// Pads by bytes, not cells: glyphBytes is what the UTF-8 glyphs take beyond one byte each. Three
// glyphs of three bytes fill 3 cells but 9 bytes, so 6 is passed and the row is 86 bytes long.
std::string Padded(std::string text, std::size_t glyphBytes = 0) {
  text.resize(80 + glyphBytes, ' ');
  return text;
}

TEST(HtmlPageOf, TwentyFiveRowsOfEightyCellsAsUtf8) {
  const std::string page = HtmlPageOf(
      "\x1b[0;37;40m\x1b[2J\x1b[1;1H\x03        \x02\r\n\x1b[9;1H\x1b[1;35m\xc4\xc4\xcd\r\n"
      "\x1b[12;1H\x1b[1;34mCaller Information\r\n\x1b[24;1H\x05\r\n",
      "Board");
  const std::vector<std::string> rows = PageScreenRows(page);
  // Stops the test here if rows are missing, since the lines below index up to 24.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], Padded(""));  // the board's codes show as blank cells
  EXPECT_EQ(rows[8], Padded("\xe2\x94\x80\xe2\x94\x80\xe2\x95\x90", 6));  // ─ ─ ═
  EXPECT_EQ(rows[11], Padded("Caller Information"));
  EXPECT_EQ(rows[23], Padded(""));
  EXPECT_EQ(rows[24], Padded(""));
}

TEST(HtmlPageOf, ColouredRunsInSpans) {
  // ANSI and VGA number the colours differently: bold red 31 is VGA 4 plus 8, so f12, and bold
  // green 32 is f10. Background 44 is b1. D follows a reset and so stands outside a span.
  const std::string page = HtmlPageOf("\x1b[1;31mAB\x1b[32mC\x1b[0mD\x1b[44mE", "t");
  EXPECT_NE(page.find("<pre><span class=\"f12\">AB</span><span class=\"f10\">C</span>D"
                      "<span class=\"b1\">E</span>"),
            std::string::npos);
}

TEST(HtmlPageOf, SelfContainedAndEscaped) {
  const std::string page =
      HtmlPageOf("\x1b[1;1HTom & Jerry's <BBS> \"\xe1\"", "Tom & Jerry's <BBS> \"\xe1\"");
  const std::string escaped = "Tom &amp; Jerry's &lt;BBS&gt; &quot;\xc3\x9f&quot;";
  EXPECT_NE(page.find("<title>" + escaped + "</title>"), std::string::npos);
  EXPECT_NE(page.find("<pre>" + escaped + " "), std::string::npos);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  // Nothing runs and nothing is fetched: no script, no address but the empty icon's.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // The lookahead lets through only a src or href whose whole value is "data:,".
  EXPECT_EQ(std::regex_search(page, std::regex("(src|href)=\"(?!data:,\")")), false);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
}

TEST(HtmlPageOf, ASectionBelowTheScreen) {
  const std::string plain = HtmlPageOf("\x1b[1;1HHello", "t");
  const std::string page =
      HtmlPageOf("\x1b[1;1HHello", "t", {".below{margin:0}\n", "<p class=\"below\">x</p>\n"});
  EXPECT_NE(page.find("}\n.below{margin:0}\n</style>\n<title>t</title>"), std::string::npos);
  EXPECT_NE(page.find("</pre>\n<p class=\"below\">x</p>\n</body>\n</html>\n"), std::string::npos);
  // Without one the page is as before: the section's bytes are all it adds.
  std::string taken = page;
  // The counts are the lengths in bytes of the two inserted strings, line ends included, and must
  // change with them. If a string is not found, erase throws and the test fails.
  taken.erase(taken.find(".below{margin:0}\n"), 17);
  taken.erase(taken.find("<p class=\"below\">x</p>\n"), 23);
  EXPECT_EQ(taken, plain);
}

}  // namespace
}  // namespace tolvarek
