#pragma once

#include "platform/calendar.h"
#include "platform/dos_file_system.h"
#include "platform/growing_files.h"
#include "platform/line_terminal.h"
#include "platform/message_stream.h"
#include "platform/outside_files.h"

namespace tolvarek {

// What the commands that speak to the sysop in lines (setting up a board, checking it) need of the
// machine: drive C: to read and write the board's files in, the sysop's terminal in lines, the
// calendar (the first stored date, tonight's), the lines beside (the failure that ended it), and
// the host's files outside the board (the outputs that options name, the history among them).
struct LinePlatform {
  DosFileSystem& FileSystem;
  LineTerminal& Terminal;
  const Calendar& Clock;
  MessageStream& StandardError;
  OutsideFiles& Outside;
  GrowingFiles& Growing;
};

}  // namespace tolvarek
