#pragma once

#include <cstdint>
#include <string_view>

#include "files/counters.h"
#include "textio/printer.h"

namespace tolvarek {

// Row 1 of the start screen and of the progress screen.
inline constexpr std::string_view kBanner = "TOLVAREK - Caller Information for Wendmore Boards";

// The bar of the progress screen, drawn once on row 3 from column 10, and its blocks.
struct ProgressBar {
  bool FirstDraw = false;
  std::int64_t LinesSinceBlock = 0;
  std::int64_t BlocksDrawn = 0;
};

// What the sysop sees during a normal run, printed at the run's steps.
void ShowStartScreen(Printer& printer, std::string_view logPath);
void BeginProgressScreen(Printer& printer, ProgressBar& bar);
// For every line of the second pass: rows 1 to 3 written again, the bar drawn on the first
// line, a block on every progressStep-th line. Blocks past the bar's eleventh cell are not
// drawn, so the closing bracket and what stands right of the bar stay.
void ProgressLineStep(Printer& printer, ProgressBar& bar, std::int64_t progressStep);
// What lineCount calls of ProgressLineStep print, the rows of the lines between two blocks
// written once on the screen, which shows the same after each of them, and handed to a stream
// as one piece repeated.
void RepeatProgressLineStep(Printer& printer, ProgressBar& bar, std::int64_t progressStep,
                            std::int64_t lineCount);
void ShowSummaryScreen(Printer& printer, const CallTally& tally);
// Before each bulletin is saved; a blank line comes before the first.
void AnnounceSaving(Printer& printer, std::string_view path, bool first);
void AnnounceDone(Printer& printer);
void AnnounceMove(Printer& printer);
void AnnounceMoveDone(Printer& printer);

}  // namespace tolvarek
