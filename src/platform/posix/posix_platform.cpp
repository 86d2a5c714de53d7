#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host_platform.h"
#include "platform/posix/posix_calendar.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_output.h"
#include "platform/sink_message_stream.h"
#include "platform/stream_display.h"
#include "platform/terminal_display.h"

namespace tolvarek {

namespace {

// A standard descriptor the program was started without (tolvarek >&-) would be taken by the
// first file opened: the console would write into a bulletin, or a key be read from the
// settings. Each one closed is opened on /dev/null before anything else, so a closed input reads
// as exhausted and a closed output discards what is written to it.
void OpenClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The descriptors below are open, so the lowest free one is fd itself.
    ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  }
}

// A reader that goes away (tolvarek | head) must not end the run before the bulletins and the
// date file are written: the console output is then dropped instead.
void KeepRunningWhenOutputCloses() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::unique_ptr<Display> DisplayOn(PosixOutput& standardOutput) {
  if (::isatty(STDOUT_FILENO) != 0) return std::make_unique<TerminalDisplay>(standardOutput);
  return std::make_unique<StreamDisplay>(standardOutput);
}

// A Linux machine: a host directory as drive C:, standard output as the console, standard error
// for the lines beside it, standard input as the keyboard, and the system clock.
class PosixPlatform final : public HostPlatform {
 public:
  explicit PosixPlatform(const std::string& rootDirectory)
      : fileSystem_(rootDirectory),
        standardOutput_(STDOUT_FILENO),
        display_(DisplayOn(standardOutput_)),
        keyboard_(STDIN_FILENO),
        standardError_(STDERR_FILENO),
        messages_(standardError_, *display_, ::isatty(STDERR_FILENO) != 0) {}

  Platform View() override { return {fileSystem_, *display_, keyboard_, calendar_, messages_}; }

 private:
  PosixFileSystem fileSystem_;
  PosixOutput standardOutput_;
  std::unique_ptr<Display> display_;
  PosixKeyboard keyboard_;
  PosixCalendar calendar_;
  PosixOutput standardError_;
  SinkMessageStream messages_;
};

}  // namespace

std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory) {
  OpenClosedStandardDescriptors();
  KeepRunningWhenOutputCloses();
  return std::make_unique<PosixPlatform>(rootDirectory);
}

}  // namespace tolvarek
