#include <benchmark/benchmark.h>

#include "run/classify_line.h"
#include "sample_log.h"

namespace tolvarek {
namespace {

// ClassifyLine over the sample board's lines, in bytes of line per second.
void BM_ClassifyLine(benchmark::State& state) {
  const std::vector<std::string> lines = SampleLogLines(SampleCallerLog(1));
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  LineClassifier classifier;
  CallTally tally;
  for (auto _ : state) {
    for (const std::string& line : lines) classifier.ClassifyLine(line, tally);
    benchmark::DoNotOptimize(tally);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) * bytes));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) * lines.size()));
}
BENCHMARK(BM_ClassifyLine);

}  // namespace
}  // namespace tolvarek
