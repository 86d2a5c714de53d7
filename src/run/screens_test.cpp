#include "run/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/file_table.h"

namespace tolvarek {
namespace {

// The progress screen of one console, stepped line by line or in batches; on a stream, perhaps
// after a message that left its row open (an error message before a retry).
struct ProgressScreen {
  ProgressScreen(bool stream, std::string_view openRow) : display(stream) {
    BeginProgressScreen(printer, bar);
    printer.ToConsole().PrintText(openRow, Separator::Join);
  }

  RecordingDisplay display;
  Console console{display};
  FakeFileSystem disk;
  FileTable files{disk};
  Printer printer{console, files};
  ProgressBar bar;
};

// RepeatProgressLineStep prints and counts what as many ProgressLineStep calls would, whatever the
// batches: across the first line, the lines that reach a block, the bar's last cell and the
// blocks past it, for steps that draw no block at all, on a stream (also one whose row was left
// open, where the banner does not fit) and on the screen.
TEST(RepeatProgressLineStep, DoesWhatOneStepALineDoes) {
  const std::vector<std::vector<std::int64_t>> batchings = {
      {1}, {2}, {3}, {9}, {10}, {11}, {32}, {1000}, {1, 8, 1, 10, 2, 31, 5}};
  const std::string openRow(40, 'r');
  for (const auto& [stream, before] : {std::pair{false, std::string()},
                                       std::pair{true, std::string()}, std::pair{true, openRow}}) {
    for (const std::int64_t progressStep : {-3, 0, 1, 2, 3, 9, 10, 11, 32}) {
      for (const std::int64_t lineCount : {1, 2, 9, 10, 11, 31, 33, 99, 100, 121, 130, 400}) {
        for (const std::vector<std::int64_t>& batches : batchings) {
          ProgressScreen perLine(stream, before);
          ProgressScreen batched(stream, before);
          for (std::int64_t line = 0; line < lineCount; ++line) {
            ProgressLineStep(perLine.printer, perLine.bar, progressStep);
          }
          for (std::int64_t done = 0, i = 0; done < lineCount; ++i) {
            const std::int64_t batch =
                std::min(batches[static_cast<std::size_t>(i) % batches.size()], lineCount - done);
            RepeatProgressLineStep(batched.printer, batched.bar, progressStep, batch);
            done += batch;
          }
          const std::string where = std::to_string(lineCount) + " lines, step " +
                                    std::to_string(progressStep) + ", batches from " +
                                    std::to_string(batches.front()) + (stream ? ", stream" : "") +
                                    (before.empty() ? "" : ", row left open");
          EXPECT_EQ(batched.display.Output, perLine.display.Output) << where;
          EXPECT_EQ(batched.console.Screen().Cells, perLine.console.Screen().Cells) << where;
          EXPECT_EQ(batched.console.Screen().CursorRow, perLine.console.Screen().CursorRow)
              << where;
          EXPECT_EQ(batched.console.Screen().CursorColumn, perLine.console.Screen().CursorColumn)
              << where;
          EXPECT_EQ(batched.console.PrintColumn(), perLine.console.PrintColumn()) << where;
          EXPECT_EQ(batched.display.Shown.Cells, perLine.display.Shown.Cells) << where;
          EXPECT_EQ(batched.bar.FirstDraw, perLine.bar.FirstDraw) << where;
          EXPECT_EQ(batched.bar.LinesSinceBlock, perLine.bar.LinesSinceBlock) << where;
          EXPECT_EQ(batched.bar.BlocksDrawn, perLine.bar.BlocksDrawn) << where;
        }
      }
    }
  }
}

// A batch of no lines prints nothing and leaves the bar to be drawn.
TEST(RepeatProgressLineStep, NoLinesPrintNothing) {
  ProgressScreen screen(true, "");
  RepeatProgressLineStep(screen.printer, screen.bar, 10, 0);
  EXPECT_EQ(screen.display.Output, "");
  EXPECT_TRUE(screen.bar.FirstDraw);
}

}  // namespace
}  // namespace tolvarek
