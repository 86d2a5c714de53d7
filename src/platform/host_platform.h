#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/dos_file_system.h"
#include "platform/platform.h"
#include "platform/system_calendar.h"
#include "platform/terminal_keyboard.h"

namespace tolvarek {

// The Linux machine under the program: the file system it is given, standard output as the
// console (drawn on a terminal, or a byte stream when redirected), standard input as the
// keyboard, and the system clock.
class HostPlatform {
 public:
  explicit HostPlatform(DosFileSystem& fileSystem);

  Platform View();

 private:
  DosFileSystem& fileSystem_;
  std::unique_ptr<Display> display_;
  TerminalKeyboard keyboard_;
  SystemCalendar calendar_;
};

}  // namespace tolvarek
