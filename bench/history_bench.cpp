// What a history costs a run: reading its header and latest records, whatever its length, adding
// a record (with its commit), and the chart of the latest runs on the page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/history_chart.h"
#include "files/history_file.h"
#include "files/html_page.h"
#include "platform/host_tree_growing_files.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

HistoryRecord NightlyRecord(std::int64_t night) {
  HistoryRecord record{"03-07-1992", "03-08-1992", "03-07-92"};
  for (std::size_t i = 0; i < record.Counts.size(); ++i)
    record.Counts[i] = (night * 7 + static_cast<std::int64_t>(i) * 13) % 40;
  return record;
}

// A history of `records` nights in a folder of its own under the temporary folder.
class HistoryOnDisk {
 public:
  explicit HistoryOnDisk(std::int64_t records)
      : folder_(fs::temp_directory_path() /
                ("tolvarek-history-bench-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
    std::ofstream file(Path(), std::ios::binary | std::ios::trunc);
    file << HistoryHeaderLine();
    for (std::int64_t night = 0; night < records; ++night)
      file << HistoryLineOf(NightlyRecord(night));
  }
  ~HistoryOnDisk() { fs::remove_all(folder_); }
  HistoryOnDisk(const HistoryOnDisk&) = delete;
  HistoryOnDisk& operator=(const HistoryOnDisk&) = delete;

  std::string Path() const { return (folder_ / "history.csv").string(); }

 private:
  fs::path folder_;
};

// Opening the history: its header and the end that holds the latest records.
void BM_ReadHistory(benchmark::State& state) {
  const HistoryOnDisk history(state.range(0));
  HostTreeGrowingFiles files;
  for (auto _ : state) {
    const HistoryFile opened(files, history.Path(), kChartedRuns);
    benchmark::DoNotOptimize(opened.Latest().data());
  }
}
BENCHMARK(BM_ReadHistory)
    ->Arg(1)
    ->Arg(365)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// What a run does with the history: opens it, adds its record and commits it.
void BM_AddToHistory(benchmark::State& state) {
  const HistoryOnDisk history(state.range(0));
  HostTreeGrowingFiles files;
  std::vector<std::string> messages;
  std::int64_t night = state.range(0);
  for (auto _ : state) {
    HistoryFile opened(files, history.Path(), kChartedRuns);
    opened.Add(NightlyRecord(night++), messages);
  }
}
BENCHMARK(BM_AddToHistory)->Arg(1)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The page with the chart of a year of runs and the table of the last ten.
void BM_PageWithChart(benchmark::State& state) {
  std::vector<HistoryRecord> runs;
  for (std::int64_t night = 0; night < static_cast<std::int64_t>(kChartedRuns); ++night)
    runs.push_back(NightlyRecord(night));
  const std::string bulletin = "\x1b[0;37;40m\x1b[2J\x1b[13;1H\x1b[1;31mNumber of Calls: 12\r\n";
  for (auto _ : state) {
    const std::string page = HtmlPageOf(bulletin, "Caller Information", HistoryChartOf(runs));
    benchmark::DoNotOptimize(page.data());
  }
}
BENCHMARK(BM_PageWithChart)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolvarek
