/*
 * Compares the console modes of standard output and input before, during and after a session, and
 * is skipped where standard output is no console.
 */
#include "platform/win32/win32_console_session.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/windows_console.h"

namespace tolvarek {
namespace {

DWORD ModeOf(DWORD standardHandle) {
  // Stays 0 when the handle is no console, so a redirected standard input compares equal before
  // and after.
  DWORD mode = 0;
  ::GetConsoleMode(::GetStdHandle(standardHandle), &mode);
  return mode;
}

TEST(Win32ConsoleSessionInAConsole, TheConsoleTakesTerminalSequencesForTheRunAndIsPutBackAfter) {
  const WindowsConsole console;
  DWORD mode = 0;
  if (!console.Present() || !::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode))
    GTEST_SKIP() << WindowsConsole::kMissing;
  const DWORD outputBefore = ModeOf(STD_OUTPUT_HANDLE);
  const DWORD inputBefore = ModeOf(STD_INPUT_HANDLE);
  {
    // The inner block ends the session's life, so its destructor has run before the modes are read
    // again.
    const Win32ConsoleSession session;
    ASSERT_TRUE(session.DrawsTheScreen());
    const DWORD drawing = ModeOf(STD_OUTPUT_HANDLE);
    EXPECT_NE(drawing & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
    EXPECT_NE(drawing & DISABLE_NEWLINE_AUTO_RETURN, 0u);
  }
  EXPECT_EQ(ModeOf(STD_OUTPUT_HANDLE), outputBefore);
  EXPECT_EQ(ModeOf(STD_INPUT_HANDLE), inputBefore);
}

}  // namespace
}  // namespace tolvarek
