#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "doubles/fake_file_system.h"
#include "doubles/fake_growing_files.h"
#include "doubles/fake_outside_files.h"
#include "files/outputs.h"
#include "platform/fixed_calendar.h"
#include "platform/platform.h"
#include "support/recording_display.h"
#include "support/recording_messages.h"
#include "support/scripted_keyboard.h"

namespace tolvarek {

// A board on the in-memory disk: settings, date file, work and bulletin directories, and a
// caller log; run the report on it and look at what it left.
struct FakeBoard {
  static constexpr std::string_view kSettings = "C:\\TOLVAREK.DEF";
  static constexpr std::string_view kDateFile = "C:\\TOLVAREK.DTE";
  static constexpr std::string_view kLog = "C:\\WORK\\CALLERS.LOG";
  static constexpr std::string_view kArchive = "C:\\WORK\\CALLBACK.LOG";
  static constexpr std::string_view kColourBulletin = "C:\\BULL\\INFO.CLR";
  static constexpr std::string_view kPlainBulletin = "C:\\BULL\\INFO.BBS";

  explicit FakeBoard(std::string_view log = "Caller #1\r\n", int logHandling = 0);

  // Runs the report with a console of the given kind and the given keys; returns its status.
  int Run(bool streamConsole = true, std::string_view keys = "", bool keyboardRedirected = true);

  std::string File(std::string_view fullName) const;

  FakeFileSystem Disk;
  FixedCalendar Clock{CalendarDate{1992, 3, 8}};
  std::unique_ptr<RecordingDisplay> Console;
  std::unique_ptr<ScriptedKeyboard> Keys;
  RecordingMessages Messages;
  // The host paths of the outputs outside the board the run is to write, and the host files
  // outside the board.
  OutputPaths Outputs;
  FakeGrowingFiles Growing;
  FakeOutsideFiles Outside;
};

}  // namespace tolvarek
