#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// What a page shows below the screen, as wide as the screen and in its font: its markup, and the
// rules it adds to the page's style sheet. The page's classes f0 to f15 set the ink of the VGA
// colours (as CSS color, which SVG takes as currentColor), b0 to b7 the background.
struct PageSection {
  std::string Style;
  std::string Markup;
};

// The colour bulletin as a web page that any browser shows cell for cell: one self-contained
// HTML5 document in UTF-8, with no script and nothing it fetches, whose monospace text is the
// 80x25 screen the bulletin's bytes draw on an ANSI terminal (ScreenOfAnsi), each cell's code
// page 437 byte as its glyph in its VGA colours. Codes 02, 03 and 05 are instructions to the
// board, not characters for the callers, and show as blank cells. The title is code page 437
// text; everything from the bulletin and the title is escaped for HTML. The page scales to the
// width of its window, down to a phone's, still 80 columns wide.
std::string HtmlPageOf(std::string_view colourBulletin, std::string_view title,
                       const PageSection& below = {});

}  // namespace tolvarek
