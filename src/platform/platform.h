#pragma once

#include "platform/calendar.h"
#include "platform/display.h"
#include "platform/dos_file_system.h"
#include "platform/growing_files.h"
#include "platform/keyboard.h"
#include "platform/message_stream.h"
#include "platform/outside_files.h"

namespace tolvarek {

// The machine the program believes it runs on, and the host's files outside it (the outputs that
// options name: replaced whole, or, the history, growing).
struct Platform {
  DosFileSystem& FileSystem;
  Display& Output;
  Keyboard& Keys;
  const Calendar& Clock;
  // Where the lines beside the console go: standard error.
  MessageStream& StandardError;
  OutsideFiles& Outside;
  GrowingFiles& Growing;
};

}  // namespace tolvarek
