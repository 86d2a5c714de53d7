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
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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
// of its own.
struct PagedRun {
  explicit PagedRun(const std::string& settings) : Folder(MakeScratchDirectory("tolvarek-web")) {
    Board.Write("tolvarek.def", settings);
    Status = RunChild(ProgramCommand({}, {"--html", Page().string()}), Board.Path().string(), "",
                      kUnderToolEnvironment)
                 .Status;
  }
  ~PagedRun() { fs::remove_all(Folder); }
  PagedRun(const PagedRun&) = delete;
  PagedRun& operator=(const PagedRun&) = delete;

  fs::path Page() const { return Folder / "callers.html"; }

  ScratchBoard Board;
  fs::path Folder;
  int Status = -1;
};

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

}  // namespace
}  // namespace tolvarek
