#include "platform/win32/win32_console_output.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/win32/wide_text.h"

namespace tolvarek {

namespace {

// The most UTF-16 units handed to one WriteConsoleW: older consoles refuse a write much larger.
constexpr std::size_t kMostAtOnce = 8192;

std::wstring WithLineEnds(std::string_view utf8) {
  std::wstring text;
  wchar_t previous = 0;
  for (const wchar_t c : WideOfUtf8(utf8)) {
    if (c == L'\n' && previous != L'\r') text.push_back(L'\r');
    text.push_back(c);
    previous = c;
  }
  return text;
}

}  // namespace

// A console that went away (its window closed) ends the process by itself: nothing is retried.
void Win32ConsoleOutput::Write(std::string_view utf8) {
  const std::wstring wide = WithLineEnds(utf8);
  for (std::size_t at = 0; at < wide.size();) {
    const auto size = static_cast<DWORD>(std::min(wide.size() - at, kMostAtOnce));
    DWORD written = 0;
    if (!::WriteConsoleW(console_, wide.data() + at, size, &written, nullptr) || written == 0)
      return;
    at += written;
  }
}

void Win32ConsoleOutput::WritePieces(std::span<const std::string_view> pieces) {
  for (const std::string_view piece : pieces) Write(piece);
}

WindowSize Win32ConsoleOutput::Window() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(console_, &info)) return {};
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (rows <= 0 || columns <= 0) return {};
  return {rows, columns};
}

}  // namespace tolvarek
