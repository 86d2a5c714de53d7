#include "run/screens.h"

#include <algorithm>
#include <array>
#include <limits>

#include "textio/console.h"

namespace tolvarek {

namespace {

constexpr char kBarCell = '\xfe';
constexpr std::string_view kBlock = "\xdb";
constexpr std::string_view kProgressBar = "[\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe\xfe]";
constexpr std::int64_t kBarCells = 11;
constexpr int kBarRow = 3;
constexpr int kBarColumn = 10;
constexpr std::string_view kDone = " << Done >>";

static_assert(kProgressBar.size() == 2 + kBarCells && kProgressBar[1] == kBarCell);

void PrintLine(Printer& printer, std::string_view text) {
  printer.ToConsole().PrintText(text, Separator::EndOfStatement);
}

// The screen reaches the sysop before a step that may take long without showing anything (a read
// of the whole log, a bulletin, the move): the display draws only from the program's flow.
void ShowBeforeTheStep(Printer& printer) {
  printer.TheConsole().Flush();
}

void DrawBlock(Printer& printer, std::int64_t block) {
  printer.TheConsole().PlaceCursor(kBarRow, kBarColumn + static_cast<int>(block));
  PrintLine(printer, kBlock);
}

// Rows 1 to 3 as the per-line step writes them again for every line.
constexpr std::array<std::string_view, 3> kProgressRows{kBanner, "", "Working: "};

// Rows 1 to 3 written again as the steps of `lines` lines write them. On the screen they end as
// one step leaves them: each further step writes the same cells again and leaves the cursor
// where the last one did. A stream gets the bytes of every step.
void RewriteProgressRows(Printer& printer, std::int64_t lines) {
  if (lines <= 0) return;
  Console& console = printer.TheConsole();
  console.PlaceCursor(1, 1);
  printer.PrintLines(kProgressRows, console.IsStream() ? static_cast<std::uint64_t>(lines) : 1);
  // A long scan changes nothing on the screen between two blocks, and a window resized in the
  // meantime should not wait for the next block to be drawn again.
  console.CatchUp();
}

// How many of the next lines' steps do nothing but write rows 1 to 3 again: none while the bar
// is still to be drawn, else those before the line that reaches the step. Once the count has
// passed the step it never meets it again.
std::int64_t PlainLinesAhead(const ProgressBar& bar, std::int64_t progressStep) {
  if (bar.FirstDraw) return 0;
  const std::int64_t toBlock = progressStep - bar.LinesSinceBlock;
  return toBlock >= 1 ? toBlock - 1 : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

void ShowStartScreen(Printer& printer, std::string_view logPath) {
  printer.TheConsole().ClearScreen();
  PrintLine(printer, kBanner);
  PrintLine(printer, "");
  printer.ToConsole()
      .PrintText("Optimizing ", Separator::Join)
      .PrintText(logPath, Separator::Join)
      .PrintText("", Separator::EndOfStatement);
  PrintLine(printer, "");
  PrintLine(printer, "Please wait ...");
  ShowBeforeTheStep(printer);
}

void BeginProgressScreen(Printer& printer, ProgressBar& bar) {
  printer.TheConsole().ClearScreen();
  printer.TheConsole().PlaceCursor(1, 1);
  bar.FirstDraw = true;
}

void ProgressLineStep(Printer& printer, ProgressBar& bar, std::int64_t progressStep) {
  ++bar.LinesSinceBlock;
  RewriteProgressRows(printer, 1);
  if (bar.FirstDraw) {
    printer.TheConsole().PlaceCursor(kBarRow, kBarColumn);
    PrintLine(printer, kProgressBar);
    bar.FirstDraw = false;
  }
  if (bar.LinesSinceBlock == progressStep) {
    ++bar.BlocksDrawn;
    bar.LinesSinceBlock = 0;
    if (bar.BlocksDrawn <= kBarCells) DrawBlock(printer, bar.BlocksDrawn);
  }
}

void RepeatProgressLineStep(Printer& printer, ProgressBar& bar, std::int64_t progressStep,
                            std::int64_t lineCount) {
  while (lineCount > 0) {
    const std::int64_t plain = std::min(lineCount, PlainLinesAhead(bar, progressStep));
    RewriteProgressRows(printer, plain);
    bar.LinesSinceBlock += plain;
    lineCount -= plain;
    if (lineCount == 0) return;
    ProgressLineStep(printer, bar, progressStep);
    --lineCount;
  }
}

void ShowSummaryScreen(Printer& printer, const CallTally& tally) {
  DrawBlock(printer, kBarCells);
  PrintLine(printer, "");
  PrintLine(printer, "Local Information");
  PrintLine(printer, "");
  for (const Counter& counter : kCounters) {
    PrintStatement statement = printer.ToConsole();
    statement.PrintText(counter.SummaryLabel, Separator::NextZone);
    if (counter.EmptyTextAfterLabel) statement.PrintText("", Separator::NextZone);
    statement.PrintInteger(tally.*counter.Count, Separator::EndOfStatement);
  }
}

void AnnounceSaving(Printer& printer, std::string_view path, bool first) {
  if (first) PrintLine(printer, "");
  printer.ToConsole()
      .PrintText("Saving - ", Separator::Join)
      .PrintText(path, Separator::Join)
      .PrintText(" - ", Separator::Join);
  ShowBeforeTheStep(printer);
}

void AnnounceDone(Printer& printer) {
  PrintLine(printer, kDone);
}

void AnnounceMove(Printer& printer) {
  PrintLine(printer, "Moving CALLERS.LOG into CALLBACK.LOG File -");
  ShowBeforeTheStep(printer);
}

void AnnounceMoveDone(Printer& printer) {
  printer.TheConsole().PlaceCursor(20, 44);
  PrintLine(printer, kDone);
}

}  // namespace tolvarek
