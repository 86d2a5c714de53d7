#pragma once

#include <span>
#include <string_view>

#include "files/call_tally.h"
#include "platform/calendar.h"
#include "textio/printer.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// What the two bulletins show, read at the moment they are written.
struct BulletinContent {
  const CallTally& Tally;
  std::string_view BoardName;
  std::string_view NodeNumber;
  std::string_view RuleLine;
  const Calendar& Clock;
};

// One line of a bulletin: one print statement, ending with its EndOfStatement.
using BulletinLine = void (*)(PrintStatement& statement, const BulletinContent& content);

// Prints the lines into the open file in order, each line a retry unit of its own.
void WriteBulletinLines(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content, std::span<const BulletinLine> lines,
                        std::string_view bulletinName);

}  // namespace tolvarek
