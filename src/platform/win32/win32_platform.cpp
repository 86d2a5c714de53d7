#include <fcntl.h>
#include <io.h>
// <shellapi.h> stands on what <windows.h> declares.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <memory>

#include "platform/host_platform.h"
#include "platform/host_tree_growing_files.h"
#include "platform/host_tree_outside_files.h"
#include "platform/sink_message_stream.h"
#include "platform/stream_display.h"
#include "platform/terminal_display.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_calendar.h"
#include "platform/win32/win32_console_output.h"
#include "platform/win32/win32_console_session.h"
#include "platform/win32/win32_keyboard.h"
#include "platform/win32/win32_line_terminal.h"
#include "platform/win32/win32_stream_output.h"

namespace tolvarek {

namespace {

// What the C library prints to standard output and error (--help, --version, a wrong argument,
// before the platform is opened) goes out as the program wrote it, as on Linux: in its text mode
// every line feed would become CR LF.
const bool kStandardStreamsInBinaryMode = [] {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  return true;
}();

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// Standard output or error, written to as the console window or as a file or a pipe.
struct StandardOutput {
  explicit StandardOutput(DWORD which)
      : Handle(::GetStdHandle(which)), Console(Handle), Stream(Handle) {}

  OutputSink& Sink(bool toTheConsole) {
    if (toTheConsole) return Console;
    return Stream;
  }

  HANDLE Handle;
  Win32ConsoleOutput Console;
  Win32StreamOutput Stream;
};

std::unique_ptr<Display> DisplayOn(StandardOutput& output, bool drawsTheScreen) {
  if (drawsTheScreen) return std::make_unique<TerminalDisplay>(output.Console);
  return std::make_unique<StreamDisplay>(output.Stream);
}

// A Windows machine: a host folder as drive C:, standard output as the console (drawn in the
// console window, or a byte stream when redirected), standard error for the lines beside it,
// standard input as the keyboard, and the system clock.
class Win32Platform final : public HostPlatform {
 public:
  explicit Win32Platform(const std::string& rootDirectory)
      : fileSystem_(OpenHostFileSystem(rootDirectory)),
        standardOutput_(STD_OUTPUT_HANDLE),
        display_(DisplayOn(standardOutput_, console_.DrawsTheScreen())),
        keyboard_(::GetStdHandle(STD_INPUT_HANDLE)),
        standardError_(STD_ERROR_HANDLE),
        messages_(standardError_.Sink(IsConsole(standardError_.Handle)),
                  IsConsole(standardError_.Handle) ? display_.get() : nullptr) {}

  // The console's cursor below what the screen shows, for the prompt, before the console's
  // modes are put back.
  ~Win32Platform() override { display_->Finish(); }

  Platform View() override {
    return {*fileSystem_, *display_, keyboard_, calendar_, messages_, outside_, growing_};
  }

 private:
  // Declared first, so that the console is put back only after the display's last screen.
  Win32ConsoleSession console_;
  std::unique_ptr<DosFileSystem> fileSystem_;
  StandardOutput standardOutput_;
  std::unique_ptr<Display> display_;
  Win32Keyboard keyboard_;
  Win32Calendar calendar_;
  StandardOutput standardError_;
  SinkMessageStream messages_;
  HostTreeOutsideFiles outside_;
  HostTreeGrowingFiles growing_;
};

// A Windows machine for the commands that speak in lines (setting up a board, checking it): the
// console keeps its own line editing and echo, and
// Ctrl-C ends the program as in a run, removing a scratch file being written.
class Win32LinePlatform final : public HostLinePlatform {
 public:
  explicit Win32LinePlatform(const std::string& rootDirectory)
      : fileSystem_(OpenHostFileSystem(rootDirectory)),
        standardError_(STD_ERROR_HANDLE),
        messages_(standardError_.Sink(IsConsole(standardError_.Handle)), nullptr) {}

  LinePlatform View() override {
    return {*fileSystem_, terminal_, calendar_, messages_, outside_, growing_};
  }

 private:
  // Declared first, so that the console's modes are put back last.
  Win32ConsoleSession console_;
  std::unique_ptr<DosFileSystem> fileSystem_;
  Win32LineTerminal terminal_;
  Win32Calendar calendar_;
  StandardOutput standardError_;
  SinkMessageStream messages_;
  HostTreeOutsideFiles outside_;
  HostTreeGrowingFiles growing_;
};

}  // namespace

// An argument that is no UTF-16 text (a lone surrogate) is taken as the C library gave it.
std::vector<std::string> HostArguments(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  arguments.resize(count > 0 ? static_cast<std::size_t>(count - 1) : 0);
  for (int at = 1; at < count; ++at) {
    if (std::optional<std::string> text = Utf8OfWide(wide[at]))
      arguments[static_cast<std::size_t>(at - 1)] = std::move(*text);
  }
  ::LocalFree(wide);
  return arguments;
}

std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory) {
  return std::make_unique<Win32Platform>(rootDirectory);
}

std::unique_ptr<HostLinePlatform> OpenHostLinePlatform(const std::string& rootDirectory) {
  return std::make_unique<Win32LinePlatform>(rootDirectory);
}

}  // namespace tolvarek
