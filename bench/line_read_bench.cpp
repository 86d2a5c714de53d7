#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "platform/fixed_calendar.h"
#include "platform/posix/posix_output.h"
#include "platform/stream_display.h"
#include "run/caller_log_tally.h"
#include "sample_log.h"
#include "textio/console.h"
#include "textio/file_table.h"
#include "textio/log_reader.h"
#include "textio/printer.h"

namespace tolvarek {
namespace {

constexpr std::string_view kLogName = "C:\\CALLERS.LOG";
constexpr std::size_t kLogBytes = 16u << 20;

// Runs every unit once; nothing fails on the in-memory disk.
class PlainRunner : public StatementRunner {
 public:
  void Run(const StatementSite&, UnitRef unit) override { unit(); }
};

struct LogOnDisk {
  LogOnDisk() : Log(SampleCallerLog(kLogBytes)) { Disk.AddFile(kLogName, Log); }
  std::string Log;
  FakeFileSystem Disk;
};

void ReportBytes(benchmark::State& state, const std::string& log) {
  state.SetBytesProcessed(
      static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) * log.size()));
}

// The whole-line read as the second pass and the archive make it: an end-of-file test and a
// line read for every line.
void BM_ReadLine(benchmark::State& state) {
  LogOnDisk board;
  FileTable files(board.Disk);
  std::string line;
  for (auto _ : state) {
    files.OpenFile(kLogName, 1, FileMode::Input);
    while (!files.AtEndOfFile(1)) {
      files.ReadLine(1, line);
      benchmark::DoNotOptimize(line.data());
    }
    files.CloseFile(1);
  }
  ReportBytes(state, board.Log);
}
BENCHMARK(BM_ReadLine)->Unit(benchmark::kMillisecond);

// The line read of the second pass: most lines are taken straight from the buffer.
void BM_TakeBufferedLines(benchmark::State& state) {
  LogOnDisk board;
  PlainRunner runner;
  for (auto _ : state) {
    LogReader reader(board.Disk, runner, {});
    reader.Open(kLogName);
    for (LogLines lines = reader.Next(); !lines.Lines.empty(); lines = reader.Next())
      benchmark::DoNotOptimize(lines.Lines.back().data());
    reader.Close();
  }
  ReportBytes(state, board.Log);
}
BENCHMARK(BM_TakeBufferedLines)->Unit(benchmark::kMillisecond);

// The first pass, each of its statements run as a retry unit.
void BM_CountLogLines(benchmark::State& state) {
  LogOnDisk board;
  FileTable files(board.Disk);
  PosixOutput nowhere(-1);
  StreamDisplay display(nowhere);
  Console console(display);
  Printer printer(console, files);
  PlainRunner runner;
  std::vector<std::string> errorLines;
  std::vector<std::string> observations;
  const FixedCalendar clock(CalendarDate{1992, 3, 8});
  Settings settings;
  RunResults results;
  const RunContext run{files, runner, printer, clock, errorLines, observations, settings, results};
  for (auto _ : state) {
    CallerLogTally tally(run);
    tally.CountLogLines(kLogName);
    benchmark::DoNotOptimize(tally.LineCount());
  }
  ReportBytes(state, board.Log);
}
BENCHMARK(BM_CountLogLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvarek
