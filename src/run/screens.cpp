#include "run/screens.h"

#include <array>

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

struct SummaryRow {
  std::string_view Label;
  bool EmptyTextAfterLabel;
  std::int64_t CallTally::*Counter;
};

constexpr std::array<SummaryRow, 10> kSummaryRows{{
    {"Callers", true, &CallTally::Calls},
    {"Uploads", true, &CallTally::Uploads},
    {"Downloads", true, &CallTally::Downloads},
    {"Comments", true, &CallTally::Comments},
    {"Pages", true, &CallTally::Pages},
    {"Bulletins Read", false, &CallTally::BulletinsRead},
    {"Messages Written", false, &CallTally::MessagesWritten},
    {"Messages Deleted", false, &CallTally::MessagesDeleted},
    {"Doors Used", true, &CallTally::DoorsUsed},
    {"Sysop Logged On", false, &CallTally::LocalLogons},
}};

void PrintLine(Printer& printer, std::string_view text) {
  printer.ToConsole().PrintText(text, Separator::EndOfStatement);
}

void DrawBlock(Printer& printer, std::int64_t block) {
  printer.TheConsole().PlaceCursor(kBarRow, kBarColumn + static_cast<int>(block));
  PrintLine(printer, kBlock);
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
}

void BeginProgressScreen(Printer& printer, ProgressBar& bar) {
  printer.TheConsole().ClearScreen();
  printer.TheConsole().PlaceCursor(1, 1);
  bar.FirstDraw = true;
}

void ProgressLineStep(Printer& printer, ProgressBar& bar, std::int64_t progressStep) {
  static constexpr std::array<std::string_view, 3> kProgressRows{kBanner, "", "Working: "};
  ++bar.LinesSinceBlock;
  printer.TheConsole().PlaceCursor(1, 1);
  printer.PrintLines(kProgressRows);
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

void ShowSummaryScreen(Printer& printer, const CallTally& tally) {
  DrawBlock(printer, kBarCells);
  PrintLine(printer, "");
  PrintLine(printer, "Local Information");
  PrintLine(printer, "");
  for (const SummaryRow& row : kSummaryRows) {
    PrintStatement statement = printer.ToConsole();
    statement.PrintText(row.Label, Separator::NextZone);
    if (row.EmptyTextAfterLabel) statement.PrintText("", Separator::NextZone);
    statement.PrintInteger(tally.*row.Counter, Separator::EndOfStatement);
  }
}

void AnnounceSaving(Printer& printer, std::string_view path, bool firstOfTwo) {
  if (firstOfTwo) PrintLine(printer, "");
  printer.ToConsole()
      .PrintText("Saving - ", Separator::Join)
      .PrintText(path, Separator::Join)
      .PrintText(" - ", Separator::Join);
}

void AnnounceDone(Printer& printer) {
  PrintLine(printer, kDone);
}

void AnnounceMove(Printer& printer) {
  PrintLine(printer, "Moving CALLERS.LOG into CALLBACK.LOG File -");
}

void AnnounceMoveDone(Printer& printer) {
  printer.TheConsole().PlaceCursor(20, 44);
  PrintLine(printer, kDone);
}

}  // namespace tolvarek
