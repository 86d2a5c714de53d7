#pragma once

#include <string>
#include <vector>

namespace tolvarek {

// What the console shows of a run on a board laid out like the sample board (work directory
// C:\WORK, bulletins C:\BULLETIN\CALLINFO), line by line as the redirected stream holds it.
inline const std::string kBanner = "TOLVAREK - Caller Information for Wendmore Boards";

// One row of the summary: its label and count.
struct SummaryLine {
  std::string Label;
  int Count = 0;
};

// The sample board's log and its counts, as `grep -c` finds them in the upper-cased log.
inline constexpr int kSampleLogLines = 456;
inline const std::vector<SummaryLine> kSampleSummary = {
    {"Callers", 59},    {"Uploads", 21},        {"Downloads", 46},        {"Comments", 17},
    {"Pages", 13},      {"Bulletins Read", 48}, {"Messages Written", 51}, {"Messages Deleted", 29},
    {"Doors Used", 20}, {"Sysop Logged On", 3},
};

// The row as the summary prints it: the count's sign column is column 29.
std::string SummaryText(const SummaryLine& line);
// The start screen, shown while the first pass counts the lines.
std::vector<std::string> StartScreenLines();
// A completed run over a log of that many lines that moves the log.
std::vector<std::string> CompletedRunLines(int logLines, const std::vector<SummaryLine>& summary);
// The lines as the stream holds them, each followed by CR LF.
std::string StreamText(const std::vector<std::string>& lines);

// Rows 1 to 17 of the screen once the summary is shown: the full bar, the counts, an empty row.
std::vector<std::string> SummaryScreenRows(const std::vector<SummaryLine>& summary);
// Rows as a terminal shows them and tmux captures them: glyphs in UTF-8, no trailing spaces.
std::string PaneText(const std::vector<std::string>& rows);

}  // namespace tolvarek
