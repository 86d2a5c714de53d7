#pragma once

#include "platform/calendar.h"
#include "platform/dos_file_system.h"
#include "platform/line_terminal.h"
#include "platform/message_stream.h"

namespace tolvarek {

// What setting up a board needs of the machine: drive C: to write its files in, the sysop's
// terminal in lines to ask on, the calendar for the first stored date, and the lines beside (the
// failure that ended it).
struct SetupPlatform {
  DosFileSystem& FileSystem;
  LineTerminal& Terminal;
  const Calendar& Clock;
  MessageStream& StandardError;
};

}  // namespace tolvarek
