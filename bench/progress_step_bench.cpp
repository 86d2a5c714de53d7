#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/fake_file_system.h"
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

void MeasureProgressLineStep(benchmark::State& state, Display& display) {
  FakeFileSystem disk;
  FileTable files(disk);
  Console console(display);
  Printer printer(console, files);
  ProgressBar bar;
  BeginProgressScreen(printer, bar);
  for (auto _ : state) ProgressLineStep(printer, bar, kProgressStep);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Redirected: the step's text goes to the stream for every line.
void BM_ProgressLineStepStream(benchmark::State& state) {
  const int devNull = ::open("/dev/null", O_WRONLY);
  {
    StreamDisplay display(devNull);
    MeasureProgressLineStep(state, display);
  }
  ::close(devNull);
}
BENCHMARK(BM_ProgressLineStepStream);

// On a screen: rows 1 to 3 rewritten with what they already show.
void BM_ProgressLineStepScreen(benchmark::State& state) {
  UndrawnScreen display;
  MeasureProgressLineStep(state, display);
}
BENCHMARK(BM_ProgressLineStepScreen);

}  // namespace
}  // namespace tolvarek
