#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "files/counters.h"
#include "platform/calendar.h"
#include "textio/printer.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// What the bulletins show, read at the moment they are written.
struct BulletinContent {
  const CallTally& Tally;
  std::string_view BoardName;
  std::string_view NodeNumber;
  std::string_view RuleLine;
  const Calendar& Clock;
};

// One line of a bulletin: one print statement, ending with its EndOfStatement.
using BulletinLine = void (*)(PrintStatement& statement, const BulletinContent& content);
// The line of a counter on its place (1 to kBulletinCounts) among the count lines.
using CountLine = void (*)(PrintStatement& statement, const Counter& counter, int place,
                           std::int64_t count);

// A bulletin's lines: those before the count lines, each counter's, those after.
struct BulletinLayout {
  std::span<const BulletinLine> Before;
  CountLine Count;
  std::span<const BulletinLine> After;
  std::string_view Name;  // of its statements, for the error report
};

// Prints the lines into the open file in order, each line a retry unit of its own.
void WriteBulletinLines(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content, const BulletinLayout& layout);

}  // namespace tolvarek
