#pragma once

#include <string>
#include <vector>

#include "files/board_settings.h"
#include "files/run_context.h"
#include "files/run_results.h"
#include "platform/calendar.h"
#include "platform/display.h"
#include "platform/dos_file_system.h"
#include "textio/console.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// What a run owns of what its steps share: the open files, the console on its display and the
// printer on both, the lines for standard error and the observations, the settings and what the
// run has found. Its steps get them, with the runner of their statements and the clock, as a
// RunContext.
struct RunParts {
  RunParts(DosFileSystem& disk, Display& display)
      : Files(disk), TheConsole(display), ThePrinter(TheConsole, Files) {}
  RunParts(const RunParts&) = delete;
  RunParts& operator=(const RunParts&) = delete;

  RunContext Context(StatementRunner& runner, const Calendar& clock) {
    return {Files, runner, ThePrinter, clock, ErrorLines, Observations, Config, Results};
  }

  FileTable Files;
  Console TheConsole;
  Printer ThePrinter;
  std::vector<std::string> ErrorLines;
  std::vector<std::string> Observations;
  Settings Config;
  RunResults Results;
};

}  // namespace tolvarek
