#include "files/outputs.h"

#include "files/history_chart.h"
#include "files/html_page.h"
#include "files/json_summary.h"
#include "textio/outside_file.h"

namespace tolvarek {

HistoryFile HistoryAsARunReadsIt(GrowingFiles& files, const std::string& hostPath,
                                 GrowingAccess access) {
  return HistoryFile(files, hostPath, kChartedRuns, access);
}

void WriteHistory(const HostOutputFiles& files, OutputSources& sources, const std::string& hostPath,
                  std::vector<std::string>& errorLines) {
  HistoryFile history = HistoryAsARunReadsIt(files.Growing, hostPath, GrowingAccess::Add);
  history.Add(HistoryRecordOf(sources.Results), errorLines);
  sources.History = history.Latest();
}

void WriteJsonSummary(const HostOutputFiles& files, OutputSources& sources,
                      const std::string& hostPath, std::vector<std::string>& errorLines) {
  ReplaceOutsideFile(files.Outside, hostPath, JsonSummaryOf(sources.Results), errorLines);
}

// Below the bulletin's screen, the chart of the history when the run wrote one.
void WriteWebPage(const HostOutputFiles& files, OutputSources& sources, const std::string& hostPath,
                  std::vector<std::string>& errorLines) {
  const std::string title =
      "Caller Information for " + sources.Config.BoardName + " Node " + sources.Config.NodeNumber;
  const PageSection below = sources.History ? HistoryChartOf(*sources.History) : PageSection{};
  ReplaceOutsideFile(files.Outside, hostPath,
                     HtmlPageOf(sources.Written.at(kColourBulletinRole), title, below), errorLines);
}

}  // namespace tolvarek
