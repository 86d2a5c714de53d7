// The web page in a real browser. Headless Chromium draws the page that the program wrote, and
// the picture is compared cell by cell with the colour bulletin of the same run as an independent
// ANSI renderer draws it (ansilove, with the DOS font), the cells of the board's codes 02, 03 and
// 05 blank: the background, whether the cell has ink, how many strokes its ink makes from top to
// bottom (so ═ is not ─), and the colour of that ink. A font other than the DOS font passes; a
// wrong colour, a missing glyph or a wrong glyph does not. The page's text, as Chromium holds it,
// is the bulletin's 25 rows as a terminal shows them (libvterm).
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef TOLVAREK_HAVE_LIBPNG
#include <png.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "files/history_chart.h"
#include "files/history_record.h"
#include "files/html_page.h"
#include "support/child_process.h"
#include "support/emulated_terminal.h"
#include "support/page_text.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

// The packages this test needs that the machine lacks, for its skip message.
std::string MissingPackages() {
  std::string missing;
  const auto lacks = [&](const std::string& package) { missing += " " + package; };
  if (!HaveProgram("chromium")) lacks("chromium");
  if (!HaveProgram("ansilove")) lacks("ansilove");
  if (!HaveProgram("fc-list") ||
      RunChild({"fc-list", ":family=DejaVu Sans Mono"}, "/").Output.empty())
    lacks("fonts-dejavu-core");
#ifndef TOLVAREK_HAVE_LIBPNG
  lacks("libpng-dev");
#endif
#ifndef TOLVAREK_HAVE_LIBVTERM
  lacks("libvterm-dev");
#endif
  return missing;
}

#if defined(TOLVAREK_HAVE_LIBPNG) && defined(TOLVAREK_HAVE_LIBVTERM)

struct Rgb {
  int Red = 0, Green = 0, Blue = 0;
  friend bool operator<(const Rgb& a, const Rgb& b) {
    return std::tie(a.Red, a.Green, a.Blue) < std::tie(b.Red, b.Green, b.Blue);
  }
};

int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
}

struct Picture {
  int Width = 0, Height = 0;
  std::vector<png_byte> Bytes;  // RGB, row after row
  Rgb At(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * Width + x) * 3);
    return {Bytes[at], Bytes[at + 1], Bytes[at + 2]};
  }
};

Picture ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  picture.Bytes.resize(std::size_t{image.width} * image.height * 3);
  if (png_image_finish_read(&image, nullptr, picture.Bytes.data(), 0, nullptr) == 0) return {};
  return picture;
}

// Where the 80x25 cells of the screen lie in a picture.
struct Grid {
  double Left = 0, Top = 0, CellWidth = 8, CellHeight = 16;
};

// The page's screen stands on its own background: the box of what differs from it, found along
// the picture's middle row and column.
constexpr Rgb kPageSurround{0x30, 0x30, 0x30};

Grid PageGrid(const Picture& page) {
  int left = page.Width, right = -1, top = page.Height, bottom = -1;
  for (int x = 0; x < page.Width; ++x) {
    if (Distance(page.At(x, page.Height / 2), kPageSurround) == 0) continue;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  for (int y = 0; y < page.Height; ++y) {
    if (Distance(page.At(page.Width / 2, y), kPageSurround) == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return {double(left), double(top), (right + 1 - left) / 80.0, (bottom + 1 - top) / 25.0};
}

// A pixel is ink when it stands out from the cell's background this much (of 765).
constexpr int kInkDistance = 96;

// What a cell shows: its background (its commonest colour), its ink pixels, and how many strokes
// the ink makes from top to bottom (runs of pixel rows that hold ink).
struct CellLook {
  Rgb Background;
  std::vector<Rgb> Ink;
  double InkShare = 0;
  int Strokes = 0;
};

CellLook LookOf(const Picture& picture, const Grid& grid, int row, int column) {
  const int left = int(std::lround(grid.Left + column * grid.CellWidth));
  const int right = int(std::lround(grid.Left + (column + 1) * grid.CellWidth));
  const int top = int(std::lround(grid.Top + row * grid.CellHeight));
  const int bottom = int(std::lround(grid.Top + (row + 1) * grid.CellHeight));
  std::map<Rgb, int> counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++counts[picture.At(x, y)];
  CellLook look;
  look.Background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                    })->first;
  bool inkAbove = false;
  for (int y = top; y < bottom; ++y) {
    bool inkHere = false;
    for (int x = left; x < right; ++x) {
      const Rgb pixel = picture.At(x, y);
      if (Distance(pixel, look.Background) <= kInkDistance) continue;
      look.Ink.push_back(pixel);
      inkHere = true;
    }
    if (inkHere && !inkAbove) ++look.Strokes;
    inkAbove = inkHere;
  }
  look.InkShare = double(look.Ink.size()) / double((right - left) * (bottom - top));
  return look;
}

// Below this share of its pixels a cell of the page has no glyph: a neighbour's edge reaches in.
constexpr double kLeastInk = 0.01;

// Whether the page's ink is drawn in ansilove's colour: every ink pixel lies on the blend of the
// background with that colour (a font's edges blend), and the strongest is the colour itself.
bool InkInColour(const CellLook& page, const Rgb& colour) {
  const double dr = colour.Red - page.Background.Red, dg = colour.Green - page.Background.Green,
               db = colour.Blue - page.Background.Blue;
  const double length = dr * dr + dg * dg + db * db;
  std::vector<double> residuals;
  double strongest = 0;
  for (const Rgb& pixel : page.Ink) {
    const double r = pixel.Red - page.Background.Red, g = pixel.Green - page.Background.Green,
                 b = pixel.Blue - page.Background.Blue;
    const double share = (r * dr + g * dg + b * db) / length;
    strongest = std::max(strongest, share);
    residuals.push_back(std::hypot(r - share * dr, g - share * dg, b - share * db));
  }
  std::sort(residuals.begin(), residuals.end());
  return residuals[residuals.size() * 9 / 10] < 32 && strongest > 0.85 && strongest < 1.1;
}

// What is wrong with a cell of the page, against ansilove's; empty when nothing.
std::string Difference(const CellLook& page, const CellLook& ansilove) {
  if (Distance(page.Background, ansilove.Background) > 24) return "another background";
  const bool pageInked = page.InkShare >= kLeastInk;
  if (pageInked != !ansilove.Ink.empty()) return pageInked ? "ink where none is" : "no glyph";
  if (!pageInked) return {};
  if (page.Strokes != ansilove.Strokes) return "another glyph";
  std::map<Rgb, int> counts;
  for (const Rgb& pixel : ansilove.Ink) ++counts[pixel];
  const Rgb colour = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                     })->first;
  return InkInColour(page, colour) ? std::string() : "another colour";
}

// The cells that differ, as "row:column what" (1-based).
std::vector<std::string> Differences(const Picture& page, const Picture& ansilove) {
  std::vector<std::string> found;
  if (page.Width == 0 || ansilove.Width != 640 || ansilove.Height < 400) return {"no pictures"};
  const Grid pageGrid = PageGrid(page);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::string difference =
          Difference(LookOf(page, pageGrid, row, column), LookOf(ansilove, Grid{}, row, column));
      if (!difference.empty())
        found.push_back(std::to_string(row + 1) + ":" + std::to_string(column + 1) + " " +
                        difference);
    }
  }
  return found;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Chromium makes its singleton socket in a folder of its own in TMPDIR, and the path of a socket
// has at most 107 bytes: a TMPDIR too long for it gives Chromium /tmp instead.
std::vector<std::string> BrowserEnvironment() {
  constexpr std::size_t kLongestSocketPath = 107;
  constexpr std::string_view kSocketInTmpdir = "/org.chromium.Chromium.XXXXXX/SingletonSocket";
  if (fs::temp_directory_path().string().size() + kSocketInTmpdir.size() <= kLongestSocketPath)
    return {};
  return {"TMPDIR=/tmp"};
}

// Headless Chromium as the machine's probe starts it, each time with a new empty profile.
class Browser {
 public:
  explicit Browser(fs::path folder) : folder_(std::move(folder)) {}

  ChildResult Show(const fs::path& page, const std::vector<std::string>& what) {
    const fs::path profile = folder_ / ("profile-" + std::to_string(++runs_));
    std::vector<std::string> argv = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile.string()};
    // As root Chromium starts only without its sandbox; a sysop's test runs keep it.
    if (geteuid() == 0) argv.push_back("--no-sandbox");
    argv.insert(argv.end(), what.begin(), what.end());
    argv.push_back("file://" + page.string());
    return RunChild(argv, folder_.string(), "", BrowserEnvironment());
  }

  Picture Screenshot(const fs::path& page) {
    const fs::path picture = folder_ / (page.stem().string() + ".png");
    Show(page, {"--hide-scrollbars", "--force-device-scale-factor=2", "--window-size=1000,640",
                "--screenshot=" + picture.string()});
    return ReadPng(picture);
  }

  // The text of the page's screen as the browser holds it, row by row.
  std::vector<std::string> ScreenText(const fs::path& page) {
    return PageScreenRows(Show(page, {"--dump-dom"}).Output);
  }

 private:
  fs::path folder_;
  int runs_ = 0;
};

// ansilove's picture of the bulletin, its board codes blank.
Picture AnsiloveOf(const std::string& bulletin, const fs::path& folder) {
  std::string blanked = bulletin;
  std::replace_if(
      blanked.begin(), blanked.end(), [](char c) { return c == 2 || c == 3 || c == 5; }, ' ');
  WriteAll(folder / "bulletin.clr", blanked);
  RunChild({"ansilove", "-q", "-o", (folder / "ansilove.png").string(),
            (folder / "bulletin.clr").string()},
           folder.string());
  return ReadPng(folder / "ansilove.png");
}

// The rows a terminal shows of the bulletin, just before its last line end would scroll it.
std::vector<std::string> TerminalRows(const std::string& bulletin) {
  EmulatedTerminal terminal(25, 80);
  terminal.Feed(AsCodePage437Terminal(bulletin.substr(0, bulletin.size() - 2)));
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(terminal.Row(row));
  return rows;
}

// A run of the program on a copy of the sample board with its settings, the page in a folder
// of its own; with a history there when one is given.
struct PagedRun {
  explicit PagedRun(const std::string& settings, const std::optional<std::string>& history = {})
      : Folder(MakeScratchDirectory("tolvarek-web")) {
    Board.Write("tolvarek.def", settings);
    std::vector<std::string> arguments = {"--html", Page().string()};
    if (history) {
      WriteAll(History(), *history);
      arguments.insert(arguments.end(), {"--history", History().string()});
    }
    Status =
        RunChild(ProgramCommand({}, arguments), Board.Path().string(), "", kUnderToolEnvironment)
            .Status;
  }
  ~PagedRun() { fs::remove_all(Folder); }
  PagedRun(const PagedRun&) = delete;
  PagedRun& operator=(const PagedRun&) = delete;

  fs::path Page() const { return Folder / "callers.html"; }
  fs::path History() const { return Folder / "history.csv"; }

  ScratchBoard Board;
  fs::path Folder;
  int Status = -1;
};

// A page as a phone of 360 CSS pixels shows it, in a frame of that width (a headless window is
// never narrower than 500), and what the frame measures once it is drawn: the width of its
// document, its window, and the scroll and client widths of the screen and of the history's table
// (0 0 without one).
std::vector<int> PhoneMeasures(Browser& browser, const fs::path& folder, const std::string& page) {
  std::string quoted;
  for (const char c : page) quoted += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  const fs::path frame = folder / "phone.html";
  WriteAll(frame,
           "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"phone\" "
           "style=\"width:360px;height:800px;border:0\" srcdoc=\"" +
               quoted +
               "\"></iframe><script>window.onload=()=>{"
               "const d=document.getElementById('phone').contentDocument,e=d.scrollingElement,"
               "p=d.querySelector('pre'),c=d.querySelector('.counts');"
               "document.documentElement.dataset.measures=[e.scrollWidth,d.defaultView.innerWidth,"
               "p.scrollWidth,p.clientWidth,c?c.scrollWidth:0,c?c.clientWidth:0].join(' ');};"
               "</script></body></html>");
  const std::string dom = browser.Show(frame, {"--dump-dom"}).Output;
  std::smatch found;
  std::vector<int> measures;
  if (!std::regex_search(dom, found, std::regex("data-measures=\"([\\d ]+)\""))) return measures;
  std::istringstream numbers(found[1].str());
  for (int number = 0; numbers >> number;) measures.push_back(number);
  return measures;
}

// A year of nightly runs, the last keeping the log.
std::vector<HistoryRecord> AYearOfRuns() {
  std::vector<HistoryRecord> runs;
  for (int day = 0; day < 365; ++day) {
    HistoryRecord run{"12-31-1991", "", "01-01-92"};
    const std::string month = std::to_string(101 + day / 31), date = std::to_string(101 + day % 28);
    run.DateStored = month.substr(1) + "-" + date.substr(1) + "-1992";
    for (std::size_t counter = 0; counter < run.Counts.size(); ++counter)
      run.Counts[counter] = (day * 7 + static_cast<int>(counter) * 13) % 40 + 9990;
    runs.push_back(run);
  }
  runs.back().LogHandling = 2;
  return runs;
}

// The history's records, as a run reads its file.
std::vector<HistoryRecord> RecordsOf(const std::string& history) {
  std::vector<HistoryRecord> records;
  std::istringstream lines(history);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line))
    records.push_back(HistoryRecordOfLine(line.substr(0, line.size() - 1)));
  return records;
}

// A fortnight of nights before the sample board's, two of them keeping the log.
std::string AFortnightOfNights() {
  std::string history = HistoryHeaderLine();
  for (int night = 1; night <= 14; ++night) {
    HistoryRecord run{"11-30-2026", "", "11-30-26"};
    run.DateStored = "12-" + std::to_string(100 + night).substr(1) + "-2026";
    for (std::size_t counter = 0; counter < run.Counts.size(); ++counter)
      run.Counts[counter] = (night * 37 + static_cast<int>(counter) * 11) % 90;
    if (night == 5 || night == 12) run.LogHandling = 2;
    history += HistoryLineOf(run);
  }
  return history;
}

// What the browser holds of the chart: each bar's class, height and title, in the order drawn.
struct DrawnBar {
  std::string Class;
  double Height = 0;
  std::string Title;
};

std::vector<DrawnBar> BarsOf(const std::string& dom) {
  std::vector<DrawnBar> bars;
  const std::regex bar(
      "<rect class=\"(f1[23])\"[^>]* height=\"([\\d.]+)\"><title>([^<]*)</title></rect>");
  for (std::sregex_iterator it(dom.begin(), dom.end(), bar), end; it != end; ++it)
    bars.push_back({(*it)[1], std::stod((*it)[2]), (*it)[3]});
  return bars;
}

// The history's table as the browser holds its text: the heading row, then a row a counter, its
// cells' text without markup.
std::vector<std::vector<std::string>> TableText(const std::string& dom) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t start = dom.find("<table id=\"history-counts\">");
  if (start == std::string::npos) return rows;
  const std::string table = dom.substr(start, dom.find("</table>", start) - start);
  const std::regex row("<tr>(.*?)</tr>"), cell("<t[hd][^>]*>(.*?)</t[hd]>"), tag("<[^>]*>");
  for (std::sregex_iterator r(table.begin(), table.end(), row), end; r != end; ++r) {
    const std::string cells = (*r)[1];
    rows.emplace_back();
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c)
      rows.back().push_back(std::regex_replace((*c)[1].str(), tag, ""));
  }
  return rows;
}

const std::string kMarkupSettings =
    "Tom & Jerry's <BBS> \"Best\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n";

#endif

TEST(WebPageInABrowser, DrawnCellForCellAsTheBulletin) {
  if (const std::string missing = MissingPackages(); !missing.empty())
    GTEST_SKIP() << "needs Chromium, ansilove, a font and a picture reader: install" << missing;
#if defined(TOLVAREK_HAVE_LIBPNG) && defined(TOLVAREK_HAVE_LIBVTERM)
  for (const std::string& settings : {SampleBoardFile("tolvarek.def"), kMarkupSettings}) {
    const PagedRun run(settings);
    ASSERT_EQ(run.Status, 0) << settings;
    const std::string bulletin = run.Board.Read("bulletin/CALLINFO.CLR");
    Browser browser(run.Folder);
    const std::vector<std::string> differences =
        Differences(browser.Screenshot(run.Page()), AnsiloveOf(bulletin, run.Folder));
    EXPECT_EQ(differences, std::vector<std::string>{}) << settings;
    EXPECT_EQ(browser.ScreenText(run.Page()), TerminalRows(bulletin)) << settings;
  }
#endif
}

// The same comparison refuses a page with a wrong glyph (═ for ─ on row 9), a missing one (the
// T of TOLVAREK on row 6) and a wrong colour (Number of Calls in green on row 13).
TEST(WebPageInABrowser, AWrongGlyphOrColourIsSeen) {
  if (const std::string missing = MissingPackages(); !missing.empty())
    GTEST_SKIP() << "needs Chromium, ansilove, a font and a picture reader: install" << missing;
#if defined(TOLVAREK_HAVE_LIBPNG) && defined(TOLVAREK_HAVE_LIBVTERM)
  const PagedRun run(SampleBoardFile("tolvarek.def"));
  ASSERT_EQ(run.Status, 0);
  std::string page = ReadAll(run.Page());
  for (const auto& [right, wrong] :
       {std::pair<std::string, std::string>{"\xe2\x94\x80", "\xe2\x95\x90"},
        {"> TOLVAREK", ">  OLVAREK"},
        {"\"f12\">Number of Calls", "\"f10\">Number of Calls"}}) {
    ASSERT_NE(page.find(right), std::string::npos) << right;
    page.replace(page.find(right), right.size(), wrong);
  }
  const fs::path wrongPage = run.Folder / "wrong.html";
  WriteAll(wrongPage, page);
  Browser browser(run.Folder);
  const std::vector<std::string> differences =
      Differences(browser.Screenshot(wrongPage),
                  AnsiloveOf(run.Board.Read("bulletin/CALLINFO.CLR"), run.Folder));
  const auto has = [&](const std::string& difference) {
    return std::find(differences.begin(), differences.end(), difference) != differences.end();
  };
  EXPECT_TRUE(has("9:1 another glyph"));
  EXPECT_TRUE(has("6:2 no glyph"));
  EXPECT_TRUE(has("13:1 another colour"));
  for (const std::string& difference : differences)
    EXPECT_TRUE(difference.starts_with("9:1 ") || difference.starts_with("6:2 ") ||
                difference.starts_with("13:"))
        << difference;
#endif
}

// On a phone's 360 CSS pixels the page scrolls nothing sideways, with a year of the history
// below its screen or without: the screen keeps its 80 columns in a smaller font, and the table
// of the history fits too. The same measure sees a page whose font does not follow the window.
TEST(WebPageInABrowser, APhoneShowsItWithoutScrollingSideways) {
  if (const std::string missing = MissingPackages(); !missing.empty())
    GTEST_SKIP() << "needs Chromium, ansilove, a font and a picture reader: install" << missing;
#if defined(TOLVAREK_HAVE_LIBPNG) && defined(TOLVAREK_HAVE_LIBVTERM)
  const PagedRun run(SampleBoardFile("tolvarek.def"));
  ASSERT_EQ(run.Status, 0);
  const std::string page = ReadAll(run.Page());
  const std::string charted = HtmlPageOf(run.Board.Read("bulletin/CALLINFO.CLR"),
                                         "Caller Information", HistoryChartOf(AYearOfRuns()));
  Browser browser(run.Folder);
  for (const std::string& shown : {page, charted}) {
    const std::vector<int> measures = PhoneMeasures(browser, run.Folder, shown);
    ASSERT_EQ(measures.size(), 6u);
    EXPECT_EQ(measures[1], 360);
    EXPECT_LE(measures[0], measures[1]);
    EXPECT_LE(measures[2], measures[3]);
    EXPECT_LE(measures[4], measures[5]);
    EXPECT_EQ(PageScreenRows(shown), PageScreenRows(page));
  }
  EXPECT_NE(charted.find("</pre>\n<figure class=\"history"), std::string::npos);
  std::string fixedFont = charted;
  const std::string scaled = "font:min(16px,2vw)/normal";
  ASSERT_NE(fixedFont.find(scaled), std::string::npos);
  fixedFont.replace(fixedFont.find(scaled), scaled.size(), "font:16px/normal");
  const std::vector<int> measures = PhoneMeasures(browser, run.Folder, fixedFont);
  ASSERT_EQ(measures.size(), 6u);
  EXPECT_GT(measures[0], measures[1]);
#endif
}

// Below the screen, a bar for each night of the history with tonight's last, its height the
// night's share of the most calls, its colour telling the nights that kept the log; then the
// last ten nights' counts, the chart's text for a screen reader, as the history holds them.
TEST(WebPageInABrowser, TheHistoryChartedBelowTheScreen) {
  if (const std::string missing = MissingPackages(); !missing.empty())
    GTEST_SKIP() << "needs Chromium, ansilove, a font and a picture reader: install" << missing;
#if defined(TOLVAREK_HAVE_LIBPNG) && defined(TOLVAREK_HAVE_LIBVTERM)
  const PagedRun run(SampleBoardFile("tolvarek.def"), AFortnightOfNights());
  ASSERT_EQ(run.Status, 0);
  const std::vector<HistoryRecord> nights = RecordsOf(ReadAll(run.History()));
  ASSERT_EQ(nights.size(), 15u);
  EXPECT_EQ(nights.back().Counts[0], 59);
  Browser browser(run.Folder);
  const std::string dom = browser.Show(run.Page(), {"--dump-dom"}).Output;
  const std::vector<DrawnBar> bars = BarsOf(dom);
  ASSERT_EQ(bars.size(), nights.size());
  std::int64_t most = 0;
  for (const HistoryRecord& night : nights) most = std::max(most, night.Counts[0]);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].Class, nights[i].LogHandling == 2 ? "f13" : "f12") << i;
    EXPECT_NEAR(bars[i].Height, 200.0 * double(nights[i].Counts[0]) / double(most), 0.01) << i;
    EXPECT_TRUE(bars[i].Title.starts_with(nights[i].DateStored + ": " +
                                          std::to_string(nights[i].Counts[0]) + " calls"))
        << bars[i].Title;
  }
  const std::vector<std::vector<std::string>> table = TableText(dom);
  ASSERT_EQ(table.size(), 11u);
  const std::span<const HistoryRecord> tabled = std::span(nights).last(10);
  std::vector<std::string> headings = {""};
  for (const HistoryRecord& night : tabled)
    headings.push_back(night.DateStored + (night.LogHandling == 2 ? "*" : ""));
  EXPECT_EQ(table[0], headings);
  for (std::size_t counter = 0; counter < 10; ++counter) {
    std::vector<std::string> counts = {table[counter + 1].at(0)};
    for (const HistoryRecord& night : tabled)
      counts.push_back(std::to_string(night.Counts[counter]));
    EXPECT_EQ(table[counter + 1], counts) << counter;
  }
  EXPECT_EQ(browser.ScreenText(run.Page()), TerminalRows(run.Board.Read("bulletin/CALLINFO.CLR")));
#endif
}

}  // namespace
}  // namespace tolvarek
