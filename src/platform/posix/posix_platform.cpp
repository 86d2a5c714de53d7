#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host_platform.h"
#include "platform/host_tree_growing_files.h"
#include "platform/host_tree_outside_files.h"
#include "platform/posix/posix_calendar.h"
#include "platform/posix/posix_keyboard.h"
#include "platform/posix/posix_line_terminal.h"
#include "platform/posix/posix_output.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminal_signals.h"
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

// The terminal whose modes the run looks after: the keyboard's, or the screen's when the keys
// come from elsewhere (tolvarek < answers), since its keys would echo over the screen.
std::unique_ptr<PosixTerminalModes> TerminalOfTheRun() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    if (::isatty(fd) != 0) return std::make_unique<PosixTerminalModes>(fd);
  }
  return nullptr;
}

// The screen asks the terminal of the run whether it has the foreground before each frame.
std::unique_ptr<TerminalDisplay> ScreenOn(PosixOutput& standardOutput,
                                          PosixTerminalModes* terminal) {
  if (::isatty(STDOUT_FILENO) == 0) return nullptr;
  return std::make_unique<TerminalDisplay>(standardOutput, terminal);
}

std::unique_ptr<StreamDisplay> StreamOn(PosixOutput& standardOutput,
                                        const TerminalDisplay* screen) {
  if (screen != nullptr) return nullptr;
  return std::make_unique<StreamDisplay>(standardOutput);
}

PosixKeyboard KeyboardOn(PosixTerminalModes* terminal, TerminalDisplay* screen) {
  const bool keysFromTheTerminal = terminal != nullptr && terminal->Descriptor() == STDIN_FILENO;
  return keysFromTheTerminal ? PosixKeyboard(*terminal, screen) : PosixKeyboard(STDIN_FILENO);
}

// A Linux machine: a host directory as drive C:, standard output as the console, standard error
// for the lines beside it, standard input as the keyboard, and the system clock. On a terminal,
// the run has it without echo from start to end, and answers Ctrl-Z and a resized window; the
// signals that end it remove a scratch file left half written, on a terminal or not.
class PosixPlatform final : public HostPlatform {
 public:
  explicit PosixPlatform(const std::string& rootDirectory)
      : fileSystem_(OpenHostFileSystem(rootDirectory)),
        standardOutput_(STDOUT_FILENO),
        terminal_(TerminalOfTheRun()),
        screen_(ScreenOn(standardOutput_, terminal_.get())),
        stream_(StreamOn(standardOutput_, screen_.get())),
        keyboard_(KeyboardOn(terminal_.get(), screen_.get())),
        standardError_(STDERR_FILENO),
        messages_(standardError_, ::isatty(STDERR_FILENO) != 0 ? &Console() : nullptr),
        signals_(terminal_.get(), screen_.get(), STDOUT_FILENO) {
    // Only once the signals are answered: from here on every way out gives the modes back.
    if (terminal_) terminal_->BeginRun();
  }

  // The last screen is complete, with the terminal's cursor below it, before the modes are given
  // back, with the signals still answered, so that nothing can end the program in between and
  // leave the terminal without echo.
  ~PosixPlatform() override {
    Console().Finish();
    if (terminal_) terminal_->End();
  }

  Platform View() override {
    return {*fileSystem_, Console(), keyboard_, calendar_, messages_, outside_, growing_};
  }

 private:
  Display& Console() {
    if (screen_) return *screen_;
    return *stream_;
  }

  std::unique_ptr<DosFileSystem> fileSystem_;
  PosixOutput standardOutput_;
  std::unique_ptr<PosixTerminalModes> terminal_;
  std::unique_ptr<TerminalDisplay> screen_;
  std::unique_ptr<StreamDisplay> stream_;
  PosixKeyboard keyboard_;
  PosixCalendar calendar_;
  PosixOutput standardError_;
  SinkMessageStream messages_;
  PosixTerminalSignals signals_;
  HostTreeOutsideFiles outside_;
  HostTreeGrowingFiles growing_;
};

// A Linux machine for the commands that speak in lines (setting up a board, checking it): the
// terminal is left to its own line editing and echo, and only the signals that end the program are
// answered, so that a scratch file being written goes with it.
class PosixLinePlatform final : public HostLinePlatform {
 public:
  explicit PosixLinePlatform(const std::string& rootDirectory)
      : fileSystem_(OpenHostFileSystem(rootDirectory)),
        standardError_(STDERR_FILENO),
        messages_(standardError_, nullptr),
        signals_(nullptr, nullptr, STDOUT_FILENO) {}

  LinePlatform View() override {
    return {*fileSystem_, terminal_, calendar_, messages_, outside_, growing_};
  }

 private:
  std::unique_ptr<DosFileSystem> fileSystem_;
  PosixLineTerminal terminal_;
  PosixCalendar calendar_;
  PosixOutput standardError_;
  SinkMessageStream messages_;
  PosixTerminalSignals signals_;
  HostTreeOutsideFiles outside_;
  HostTreeGrowingFiles growing_;
};

}  // namespace

std::vector<std::string> HostArguments(int argc, char** argv) {
  return {argv + 1, argv + argc};
}

std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory) {
  OpenClosedStandardDescriptors();
  KeepRunningWhenOutputCloses();
  return std::make_unique<PosixPlatform>(rootDirectory);
}

std::unique_ptr<HostLinePlatform> OpenHostLinePlatform(const std::string& rootDirectory) {
  OpenClosedStandardDescriptors();
  KeepRunningWhenOutputCloses();
  return std::make_unique<PosixLinePlatform>(rootDirectory);
}

}  // namespace tolvarek
