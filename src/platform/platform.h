#pragma once

#include "platform/calendar.h"
#include "platform/display.h"
#include "platform/dos_file_system.h"
#include "platform/keyboard.h"

namespace tolvarek {

// The machine the program believes it runs on.
struct Platform {
  DosFileSystem& FileSystem;
  Display& Screen;
  Keyboard& Keys;
  const Calendar& Clock;
};

}  // namespace tolvarek
