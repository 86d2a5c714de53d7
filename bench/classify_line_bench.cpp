/*
 * Times LineClassifier over the sample board's lines in two ways: one call for each line held in
 * its own string, and one call for up to 32 views into a single buffer. Both cut the log into
 * lines before the timed loop, so the cutting is not measured. One classifier and one tally serve
 * all iterations of a benchmark, so the counts keep growing.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>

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

// The same lines where they lie in a buffer, 32 at a time as the second pass hands them over.
void BM_ClassifyBufferedLines(benchmark::State& state) {
  std::string log = SampleCallerLog(1);
  const std::size_t logBytes = log.size();
  // logBytes is taken before the NULs go on, so they are neither cut into lines nor counted. The
  // views below point into log, so it must not grow after this append.
  log.append(kReadAhead, '\0');
  std::vector<std::string_view> lines;
  for (std::string_view rest(log.data(), logBytes); !rest.empty();) {
    const std::size_t end = rest.find("\r\n");
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
  }
  LineClassifier classifier;
  CallTally tally;
  for (auto _ : state) {
    for (std::size_t at = 0; at < lines.size(); at += 32) {
      // The last batch is whatever is left: 70 lines go as 32, 32 and 6.
      const std::size_t count = std::min<std::size_t>(32, lines.size() - at);
      classifier.ClassifyBufferedLines(std::span(lines).subspan(at, count), tally);
    }
    benchmark::DoNotOptimize(tally);
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) * logBytes));
  state.SetItemsProcessed(
      static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) * lines.size()));
}
BENCHMARK(BM_ClassifyBufferedLines);

}  // namespace
}  // namespace tolvarek
