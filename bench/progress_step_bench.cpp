#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "doubles/fake_file_system.h"
#include "platform/posix/posix_output.h"
#include "platform/stream_display.h"
#include "run/screens.h"
#include "textio/console.h"
#include "textio/file_table.h"
#include "textio/printer.h"

namespace tolvarek {
namespace {

// A terminal that is never drawn: what the console itself costs on a screen.
class UndrawnScreen : public Display {
 public:
  bool IsStream() const override { return false; }
  void WriteText(std::string_view) override {}
  void WriteLineEnd() override {}
  void ShowScreen(const ScreenImage&) override {}
  void Flush() override {}
};

// Lines per block of the bar: far more than a benchmark reads, so the bar fills slowly as on a
// big log.
constexpr std::int64_t kProgressStep = 2'000'000;

// Lines a step at a time (a batch of 1, ProgressLineStep) or in batches as the second pass
// hands them over (RepeatProgressLineStep); items are lines.
void MeasureProgressStep(benchmark::State& state, Display& display, std::int64_t batch) {
  FakeFileSystem disk;
  FileTable files(disk);
  Console console(display);
  Printer printer(console, files);
  ProgressBar bar;
  BeginProgressScreen(printer, bar);
  for (auto _ : state) {
    if (batch == 1) {
      ProgressLineStep(printer, bar, kProgressStep);
    } else {
      RepeatProgressLineStep(printer, bar, kProgressStep, batch);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * batch);
}

// Redirected: the step's text goes to the stream for every line.
void MeasureOnStream(benchmark::State& state, std::int64_t batch) {
  const int devNull = ::open("/dev/null", O_WRONLY);
  {
    PosixOutput output(devNull);
    StreamDisplay display(output);
    MeasureProgressStep(state, display, batch);
  }
  ::close(devNull);
}

// On a screen: rows 1 to 3 rewritten with what they already show.
void MeasureOnScreen(benchmark::State& state, std::int64_t batch) {
  UndrawnScreen display;
  MeasureProgressStep(state, display, batch);
}

void BM_ProgressLineStepStream(benchmark::State& state) {
  MeasureOnStream(state, 1);
}
BENCHMARK(BM_ProgressLineStepStream);

void BM_ProgressLineStepScreen(benchmark::State& state) {
  MeasureOnScreen(state, 1);
}
BENCHMARK(BM_ProgressLineStepScreen);

// 32 lines a batch, as TakeBufferedLines gives them.
void BM_RepeatProgressLineStepStream(benchmark::State& state) {
  MeasureOnStream(state, 32);
}
BENCHMARK(BM_RepeatProgressLineStepStream);

void BM_RepeatProgressLineStepScreen(benchmark::State& state) {
  MeasureOnScreen(state, 32);
}
BENCHMARK(BM_RepeatProgressLineStepScreen);

}  // namespace
}  // namespace tolvarek
