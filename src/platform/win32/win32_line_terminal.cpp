#include "platform/win32/win32_line_terminal.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/wide_text.h"

namespace tolvarek {

namespace {

constexpr DWORD kLineEditing = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
// What the console gives for Ctrl-Z at the start of a line: the end of the input.
constexpr wchar_t kEndOfInput = L'\x1a';

}  // namespace

Win32LineTerminal::Win32LineTerminal()
    : input_(::GetStdHandle(STD_INPUT_HANDLE)),
      output_(::GetStdHandle(STD_OUTPUT_HANDLE)),
      console_(output_),
      stream_(output_) {
  DWORD outputMode = 0;
  outputIsConsole_ = ::GetConsoleMode(output_, &outputMode) != 0;
  isTerminal_ = outputIsConsole_ && ::GetConsoleMode(input_, &inputMode_) != 0;
  if (isTerminal_) ::SetConsoleMode(input_, inputMode_ | kLineEditing);
}

Win32LineTerminal::~Win32LineTerminal() {
  if (isTerminal_) ::SetConsoleMode(input_, inputMode_);
}

void Win32LineTerminal::Write(std::string_view utf8) {
  if (outputIsConsole_) {
    console_.Write(utf8);
  } else {
    stream_.Write(utf8);
  }
}

// The console hands over a line in pieces as large as the buffer, the last ending in CR LF.
std::optional<std::string> Win32LineTerminal::ReadLine() {
  if (!isTerminal_) return std::nullopt;
  std::wstring line;
  for (;;) {
    wchar_t buffer[256];
    DWORD count = 0;
    if (!::ReadConsoleW(input_, buffer, static_cast<DWORD>(std::size(buffer)), &count, nullptr) ||
        count == 0) {
      return std::nullopt;
    }
    line.append(buffer, count);
    if (line.ends_with(L'\n')) break;
  }
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  if (line.starts_with(kEndOfInput)) return std::nullopt;
  // Never so from a console: a lone surrogate comes back as the replacement character.
  return Utf8OfWide(line).value_or("\xef\xbf\xbd");
}

}  // namespace tolvarek
