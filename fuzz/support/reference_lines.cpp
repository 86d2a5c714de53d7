#include "support/reference_lines.h"

#include <algorithm>

namespace tolvarek {

namespace {

constexpr char kEndMark = '\x1a';

std::string_view BeforeEndMark(std::string_view file) {
  return file.substr(0, file.find(kEndMark));
}

bool IsLoneLineFeed(std::string_view text, std::size_t at) {
  return text[at] == '\n' && (at == 0 || text[at - 1] != '\r');
}

// A file in whose first 64 KiB, up to a Ctrl-Z, the LFs that follow no CR outnumber the CRs ends
// its lines in LF: every LF that follows no CR is then the CR of a DOS line end.
std::string LineEndsAsOnDos(std::string_view text, std::string_view file) {
  const std::string_view sample = BeforeEndMark(file.substr(0, 64 * 1024));
  std::size_t loneLineFeeds = 0;
  for (std::size_t at = 0; at < sample.size(); ++at) loneLineFeeds += IsLoneLineFeed(sample, at);
  std::string dos(text);
  if (loneLineFeeds <= static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\r')))
    return dos;
  for (std::size_t at = 0; at < dos.size(); ++at) {
    if (IsLoneLineFeed(text, at)) dos[at] = '\r';
  }
  return dos;
}

}  // namespace

std::vector<std::string> ReferenceLines(std::string_view file) {
  const std::string dos = LineEndsAsOnDos(BeforeEndMark(file), file);
  const std::string_view text = dos;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string line;
    bool afterLineFeed = false;
    while (at < text.size()) {
      const char c = text[at++];
      if (c == '\r' && !afterLineFeed) {
        if (at < text.size() && text[at] == '\n') ++at;
        break;
      }
      if (c == '\0') continue;
      line.push_back(c);
      afterLineFeed = c == '\n';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string ReferenceArchive(std::string_view log) {
  std::string archive;
  for (const std::string& line : ReferenceLines(log)) archive += line + "\r\n";
  const std::size_t endMark = log.find(kEndMark);
  if (endMark != std::string_view::npos) archive.append(log.substr(endMark));
  return archive;
}

}  // namespace tolvarek
