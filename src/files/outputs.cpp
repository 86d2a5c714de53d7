/*
 * Writes and checks the host files a run produces outside the board. The writers share
 * OutputSources: WriteHistory stores the latest records there and WriteWebPage charts them, so the
 * history must be written first, as the order of kOutputs has it. The checks take the same paths
 * but only describe the work, opening the history for reading.
 */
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
  // Read after Add. Setting it, even to an empty list, is what makes WriteWebPage ask for a chart.
  sources.History = history.Latest();
}

namespace {

// "1 run", "2 runs"; "1 byte", "2 bytes".
std::string Counted(std::uint64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

// What a run does with the history it has read: cuts away a line cut short at its end, then adds
// tonight's line, after the header when the file holds none yet. Only the latest runs are read.
std::string CheckHistory(const HostOutputFiles& files, const Output& output,
                         const std::string& hostPath) {
  const HistoryFile history = HistoryAsARunReadsIt(files.Growing, hostPath, GrowingAccess::Read);
  // Bytes of an unfinished last line. With 1 the text says "the last byte", with 12 "the last 12
  // bytes"; the file is then named in that first clause, so the second calls it "it".
  const std::uint64_t cut = history.CutShort();
  std::string work;
  std::string file = std::string(output.Role) + " " + files.Growing.AbsolutePath(hostPath);
  if (cut > 0) {
    work = "cut away the last " + (cut == 1 ? "byte" : Counted(cut, "byte")) + " of " + file +
           ", a line cut short (by a power failure or a failed run), and ";
    file = "it";
  }
  if (!history.Begun()) return work + "start " + file + " with its header and tonight's line";
  const std::size_t runs = history.Latest().size();
  // The history is read with a limit of kChartedRuns, so a full list can't tell whether the file
  // holds more, hence "or more".
  const std::string held = runs == 0             ? "no runs"
                           : runs < kChartedRuns ? Counted(runs, "run")
                                                 : Counted(runs, "run") + " or more";
  return work + "add tonight's line to " + file + " (" + held + " in it so far)";
}

std::string CheckReplacedOutput(const HostOutputFiles& files, const Output& output,
                                const std::string& hostPath) {
  // Comes before the text is made, so a refusal raised here leaves no promise to write.
  CheckOutsideFile(files.Outside, hostPath);
  return "write " + std::string(output.Role) + " " + files.Outside.AbsolutePath(hostPath);
}

void WriteJsonSummary(const HostOutputFiles& files, OutputSources& sources,
                      const std::string& hostPath, std::vector<std::string>& errorLines) {
  ReplaceOutsideFile(files.Outside, hostPath, JsonSummaryOf(sources.Results), errorLines);
}

// Below the bulletin's screen, the chart of the history when the run wrote one.
void WriteWebPage(const HostOutputFiles& files, OutputSources& sources, const std::string& hostPath,
                  std::vector<std::string>& errorLines) {
  // Stays in code page 437, the form HtmlPageOf expects for a title; it does the conversion and
  // escaping.
  const std::string title =
      "Caller Information for " + sources.Config.BoardName + " Node " + sources.Config.NodeNumber;
  const PageSection below = sources.History ? HistoryChartOf(*sources.History) : PageSection{};
  // The colour bulletin must already be in Written under its role: at() throws when the entry is
  // absent.
  ReplaceOutsideFile(files.Outside, hostPath,
                     HtmlPageOf(sources.Written.at(kColourBulletinRole), title, below), errorLines);
}

}  // namespace tolvarek
