/*
 * Writes through Win32ConsoleOutput into a separate console screen buffer and reads the cells back
 * to see what arrived. The first test is skipped where no console is present; the second needs
 * none, as it passes a null handle.
 */
#include "platform/win32/win32_console_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/cp437.h"
#include "support/windows_console.h"

namespace tolvarek {
namespace {

// A screen buffer of the console of its own, in the mode the console session sets.
class ScreenBuffer {
 public:
  ScreenBuffer()
      : buffer_(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr)) {
    // With automatic return disabled, a line feed alone moves down without going back to the first
    // column, so the test depends on the carriage return that Write adds.
    DWORD mode = 0;
    ::GetConsoleMode(buffer_, &mode);
    ::SetConsoleMode(buffer_, mode | DISABLE_NEWLINE_AUTO_RETURN);
  }
  ~ScreenBuffer() { ::CloseHandle(buffer_); }
  // A copy would close the same handle a second time.
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  HANDLE Handle() const { return buffer_; }
  std::wstring Row(SHORT row, DWORD length) const {
    std::wstring text(length, L'\0');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(buffer_, text.data(), length, {0, row}, &read);
    // Keeps just the characters the console reported as read; a failed read gives an empty string,
    // which fails the comparison.
    text.resize(read);
    return text;
  }

 private:
  HANDLE buffer_;
};

TEST(Win32ConsoleOutputInAConsole, GlyphsReachTheConsoleAndALineFeedStartsANewLine) {
  const WindowsConsole console;
  if (!console.Present()) GTEST_SKIP() << WindowsConsole::kMissing;
  const ScreenBuffer buffer;
  Win32ConsoleOutput output(buffer.Handle());
  // Codes 0x01 and 0x1b become glyphs before the write, so they fill cells instead of acting as
  // controls. One line end is bare and the other already has its carriage return; both must start
  // the next row at its first column.
  output.Write(Cp437ToUtf8("\x01 \xc4\xdb x\x1b") + "\nnext\r\nthird");
  EXPECT_EQ(buffer.Row(0, 7), L"\u263a \u2500\u2588 x\u2190");
  EXPECT_EQ(buffer.Row(1, 4), L"next");
  EXPECT_EQ(buffer.Row(2, 5), L"third");

  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(buffer.Handle(), &info));
  const WindowSize window = output.Window();
  EXPECT_EQ(window.Rows, info.srWindow.Bottom - info.srWindow.Top + 1);
  EXPECT_EQ(window.Columns, info.srWindow.Right - info.srWindow.Left + 1);
}

TEST(Win32ConsoleOutput, NoConsoleIsTheConsolesSize) {
  // The size query fails on a null handle, and Window then returns a default WindowSize.
  const Win32ConsoleOutput output(nullptr);
  EXPECT_EQ(output.Window(), WindowSize{});
}

}  // namespace
}  // namespace tolvarek
