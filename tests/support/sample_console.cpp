/*
 * Builds the text expected of a run in two forms: the lines of the redirected stream, which
 * StreamText joins, and the rows of the screen, which PaneText converts to UTF-8. Both forms get
 * their counts from SummaryText.
 */
#include "support/sample_console.h"

#include "platform/cp437.h"

namespace tolvarek {

std::string SummaryText(const SummaryLine& line) {
  std::string text = line.Label;
  // Pads a short label and cuts a long one to 28 characters, so the count starts in column 30
  // whatever the label: "Callers" gets 21 spaces.
  text.resize(28, ' ');
  return text + " " + std::to_string(line.Count) + " ";
}

std::vector<std::string> StartScreenLines() {
  return {kBanner, "", "Optimizing C:\\WORK\\CALLERS.LOG", "", "Please wait ..."};
}

std::vector<std::string> CompletedRunLines(int logLines, const std::vector<SummaryLine>& summary) {
  std::vector<std::string> lines = StartScreenLines();
  const int progressStep = logLines / 10;
  for (int line = 1; line <= logLines; ++line) {
    lines.insert(lines.end(), {kBanner, "", "Working: "});
    if (line == 1) lines.push_back("[" + std::string(11, '\xfe') + "]");
    if (progressStep > 0 && line % progressStep == 0 && line / progressStep <= 11)
      lines.push_back("\xdb");
  }
  lines.insert(lines.end(), {"\xdb", "", "Local Information", ""});
  for (const SummaryLine& line : summary) lines.push_back(SummaryText(line));
  lines.insert(lines.end(), {"", "Saving - C:\\BULLETIN\\CALLINFO.CLR -  << Done >>",
                             "Saving - C:\\BULLETIN\\CALLINFO.BBS -  << Done >>",
                             "Moving CALLERS.LOG into CALLBACK.LOG File -", " << Done >>"});
  return lines;
}

std::string StreamText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> SummaryScreenRows(const std::vector<SummaryLine>& summary) {
  std::vector<std::string> rows = {
      kBanner, "", "Working: [" + std::string(11, '\xdb') + "]", "", "Local Information", ""};
  for (const SummaryLine& line : summary) rows.push_back(SummaryText(line));
  rows.emplace_back();
  return rows;
}

std::string PaneText(const std::vector<std::string>& rows) {
  std::string text;
  for (std::string row : rows) {
    // A row of nothing but spaces finds npos, and npos + 1 is 0, so it becomes empty.
    row.erase(row.find_last_not_of(' ') + 1);
    text += Cp437ToUtf8(row) + "\n";
  }
  return text;
}

}  // namespace tolvarek
