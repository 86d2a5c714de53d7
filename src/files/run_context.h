#pragma once

#include <string>
#include <vector>

#include "files/board_settings.h"
#include "files/run_results.h"
#include "platform/calendar.h"
#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// What every step of a run needs, handed to each as one: the open files, the runner of its
// statements (the error trap), the console's printer and the clock; the lines for standard error
// (what the sysop must act on) and the observations (how files that are as their writers meant
// them were read, which a check of the board prints); the settings and what the run has found.
struct RunContext {
  FileTable& Files;
  StatementRunner& Runner;
  Printer& ThePrinter;
  const Calendar& Clock;
  std::vector<std::string>& ErrorLines;
  std::vector<std::string>& Observations;
  Settings& Config;
  RunResults& Results;

  // The same run with its statements run by another runner (the archive's, for which a missing
  // file is not the caller log).
  RunContext WithRunner(StatementRunner& runner) const {
    return {Files, runner, ThePrinter, Clock, ErrorLines, Observations, Config, Results};
  }
};

}  // namespace tolvarek
