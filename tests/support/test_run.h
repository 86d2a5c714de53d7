#pragma once

#include "files/run_parts.h"
#include "platform/fixed_calendar.h"
#include "support/recording_display.h"
#include "textio/direct_runner.h"

namespace tolvarek {

// A display that records the console's stream, made before the parts of the run that use it.
struct RecordedConsole {
  RecordingDisplay Display{true};
};

// What a run hands its steps, for a step tested on its own: the files of a disk, a console that
// records its stream, statements run once each, a fixed day, and what the step tells and finds.
struct TestRun : RecordedConsole, RunParts {
  explicit TestRun(DosFileSystem& disk) : RunParts(disk, Display) {}

  RunContext Context() { return RunParts::Context(Runner, Clock); }

  DirectRunner Runner;
  FixedCalendar Clock{CalendarDate{1992, 3, 8}};
};

}  // namespace tolvarek
