#pragma once

#include <string>
#include <vector>

#include "files/run_context.h"
#include "platform/fixed_calendar.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/file_table.h"
#include "textio/printer.h"

namespace tolvarek {

// What a run hands its steps, for a step tested on its own: the files of a disk, a console that
// records its stream, statements run once each, a fixed day, and what the step tells and finds.
struct TestRun {
  explicit TestRun(DosFileSystem& disk) : Files(disk) {}

  RunContext Context() {
    return {Files, Runner, ThePrinter, Clock, ErrorLines, Observations, Config, Results};
  }

  FileTable Files;
  RecordingDisplay Display{true};
  Console TheConsole{Display};
  Printer ThePrinter{TheConsole, Files};
  DirectRunner Runner;
  FixedCalendar Clock{CalendarDate{1992, 3, 8}};
  std::vector<std::string> ErrorLines;
  std::vector<std::string> Observations;
  Settings Config;
  RunResults Results;
};

}  // namespace tolvarek
