#pragma once

// The console of a Windows test process, for the tests of the console's keyboard and output.
// Under Wine a process has a console only when it was started in a terminal: the tests that need
// one skip elsewhere, and the test Windows.ConsoleTestsInATerminal runs them in one.

#include <windows.h>

#include <initializer_list>

namespace tolvarek {

class WindowsConsole {
 public:
  static constexpr const char* kMissing =
      "needs a console; under Wine a process has one when it is started in a terminal "
      "(Windows.ConsoleTestsInATerminal runs these tests in tmux)";

  WindowsConsole()
      : input_(::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr)) {
    DWORD mode = 0;
    present_ = input_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(input_, &mode);
    if (present_) ::FlushConsoleInputBuffer(input_);
  }
  ~WindowsConsole() {
    if (input_ != INVALID_HANDLE_VALUE) ::CloseHandle(input_);
  }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool Present() const { return present_; }
  HANDLE Input() const { return input_; }
  DWORD InputMode() const {
    DWORD mode = 0;
    ::GetConsoleMode(input_, &mode);
    return mode;
  }
  // Key events as the keyboard makes them, into the console's input buffer.
  void Type(std::initializer_list<KEY_EVENT_RECORD> keys) const {
    for (const KEY_EVENT_RECORD& key : keys) {
      INPUT_RECORD event{};
      event.EventType = KEY_EVENT;
      event.Event.KeyEvent = key;
      DWORD written = 0;
      ::WriteConsoleInputW(input_, &event, 1, &written);
    }
  }

 private:
  HANDLE input_;
  bool present_ = false;
};

}  // namespace tolvarek
