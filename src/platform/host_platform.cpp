#include "platform/host_platform.h"

#include <unistd.h>

#include <csignal>

#include "platform/stream_display.h"
#include "platform/terminal_display.h"

namespace tolvarek {

namespace {

std::unique_ptr<Display> StandardOutputDisplay() {
  // A reader that goes away (tolvarek | head) must not end the run before the bulletins and
  // the date file are written: the console output is then dropped instead.
  std::signal(SIGPIPE, SIG_IGN);
  if (::isatty(STDOUT_FILENO) != 0) return std::make_unique<TerminalDisplay>(STDOUT_FILENO);
  return std::make_unique<StreamDisplay>(STDOUT_FILENO);
}

}  // namespace

HostPlatform::HostPlatform(DosFileSystem& fileSystem)
    : fileSystem_(fileSystem), display_(StandardOutputDisplay()), keyboard_(STDIN_FILENO) {}

Platform HostPlatform::View() {
  return {fileSystem_, *display_, keyboard_, calendar_};
}

}  // namespace tolvarek
