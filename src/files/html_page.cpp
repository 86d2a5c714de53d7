#include "files/html_page.h"

#include "files/ansi_screen.h"
#include "files/html_text.h"
#include "platform/cp437.h"

namespace tolvarek {

namespace {

// The VGA text colours as CSS classes: f0 to f15 for the foreground, b0 to b7 for the
// background. The screen's own colours are light grey on black, which need no class. The font
// gets smaller in a narrow window, so that a phone shows all 80 columns: no monospace glyph is
// wider than 0.6em, so 80 of them at 2vw take at most 96% of the window's width.
constexpr std::string_view kPageHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
    "<link rel=\"icon\" href=\"data:,\">\n"
    "<style>\n"
    "body{margin:0;padding:24px 0;background:#303030;-webkit-text-size-adjust:100%;"
    "text-size-adjust:100%;"
    "font:min(16px,2vw)/normal \"DejaVu Sans Mono\",Consolas,\"Lucida Console\",\"Courier New\","
    "monospace}\n"
    "pre{width:80ch;margin:0 auto;padding:0;color:#aaa;background:#000;font:inherit}\n"
    ".f0{color:#000}.f1{color:#00a}.f2{color:#0a0}.f3{color:#0aa}"
    ".f4{color:#a00}.f5{color:#a0a}.f6{color:#a50}.f7{color:#aaa}\n"
    ".f8{color:#555}.f9{color:#55f}.f10{color:#5f5}.f11{color:#5ff}"
    ".f12{color:#f55}.f13{color:#f5f}.f14{color:#ff5}.f15{color:#fff}\n"
    ".b0{background:#000}.b1{background:#00a}.b2{background:#0a0}.b3{background:#0aa}"
    ".b4{background:#a00}.b5{background:#a0a}.b6{background:#a50}.b7{background:#aaa}\n";
constexpr ColourCell kPlainCell{};

bool IsBoardCode(std::uint8_t byte) {
  return byte == 0x02 || byte == 0x03 || byte == 0x05;
}

bool SameColours(const ColourCell& a, const ColourCell& b) {
  return a.Foreground == b.Foreground && a.Background == b.Background;
}

std::string ClassesOf(const ColourCell& cell) {
  std::string classes;
  if (cell.Foreground != kPlainCell.Foreground) classes += "f" + std::to_string(cell.Foreground);
  if (cell.Background != kPlainCell.Background)
    classes += (classes.empty() ? "b" : " b") + std::to_string(cell.Background);
  return classes;
}

// A row as runs of cells in the same colours, each run in a span of its classes.
void AppendRow(std::string& html, const ColourRow& row) {
  for (auto run = row.begin(); run != row.end();) {
    auto end = run;
    while (end != row.end() && SameColours(*end, *run)) ++end;
    const std::string classes = ClassesOf(*run);
    if (!classes.empty()) html += "<span class=\"" + classes + "\">";
    for (auto cell = run; cell != end; ++cell)
      AppendEscaped(html, Cp437Glyph(IsBoardCode(cell->Byte) ? ' ' : cell->Byte));
    if (!classes.empty()) html += "</span>";
    run = end;
  }
}

}  // namespace

std::string HtmlPageOf(std::string_view colourBulletin, std::string_view title,
                       const PageSection& below) {
  std::string html(kPageHead);
  html += below.Style;
  html += "</style>\n<title>";
  AppendEscaped(html, Cp437ToUtf8(title));
  html += "</title>\n</head>\n<body>\n<pre>";
  const ColourScreen screen = ScreenOfAnsi(colourBulletin);
  for (std::size_t row = 0; row < screen.size(); ++row) {
    if (row > 0) html += '\n';
    AppendRow(html, screen[row]);
  }
  html += "</pre>\n";
  html += below.Markup;
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace tolvarek
