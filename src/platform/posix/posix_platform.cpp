#include <unistd.h>

#include <csignal>

#include "platform/host_platform.h"
#include "platform/posix/posix_calendar.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/stream_display.h"
#include "platform/terminal_display.h"

namespace tolvarek {

namespace {

// A reader that goes away (tolvarek | head) must not end the run before the bulletins and the
// date file are written: the console output is then dropped instead.
void KeepRunningWhenOutputCloses() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<Display> StandardOutputDisplay() {
  if (::isatty(STDOUT_FILENO) != 0) return std::make_unique<TerminalDisplay>(STDOUT_FILENO);
  return std::make_unique<StreamDisplay>(STDOUT_FILENO);
}

// A Linux machine: a host directory as drive C:, standard output as the console, standard input
// as the keyboard, and the system clock.
class PosixPlatform final : public HostPlatform {
 public:
  explicit PosixPlatform(const std::string& rootDirectory)
      : fileSystem_(rootDirectory), display_(StandardOutputDisplay()), keyboard_(STDIN_FILENO) {}

  Platform View() override { return {fileSystem_, *display_, keyboard_, calendar_}; }

 private:
  PosixFileSystem fileSystem_;
  std::unique_ptr<Display> display_;
  PosixKeyboard keyboard_;
  PosixCalendar calendar_;
};

}  // namespace

std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory) {
  KeepRunningWhenOutputCloses();
  return std::make_unique<PosixPlatform>(rootDirectory);
}

}  // namespace tolvarek
