/*
 * Checks Win32StreamOutput over anonymous pipes and a null handle: bytes must arrive unchanged and
 * in order, and writes to an output that is gone must simply return.
 */
#include "platform/win32/win32_stream_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace tolvarek {
namespace {

std::string ReadAll(HANDLE reading) {
  std::string bytes;
  char buffer[256];
  DWORD got = 0;
  // With the writing end still open this would wait for more once the pipe is empty, so the caller
  // closes it first.
  while (::ReadFile(reading, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  return bytes;
}

TEST(Win32StreamOutput, BytesGoToThePipeAsTheyAre) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  ASSERT_TRUE(::CreatePipe(&reading, &writing, nullptr, 1 << 16));
  {
    Win32StreamOutput output(writing);
    output.Write("line one\r\n\x1b\xdb");
    const std::string_view pieces[] = {"a", "", "bc", "\n"};
    output.WritePieces(pieces);
  }
  ::CloseHandle(writing);
  // The literal is split because \xdb would otherwise take a, b and c as further hex digits.
  EXPECT_EQ(ReadAll(reading), "line one\r\n\x1b\xdb" "abc\n");
  ::CloseHandle(reading);
}

// A reader that went away, or a program started without standard output: the bytes are dropped
// and the run goes on.
TEST(Win32StreamOutput, OutputThatIsGoneDropsTheBytes) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  ASSERT_TRUE(::CreatePipe(&reading, &writing, nullptr, 0));
  ::CloseHandle(reading);
  Win32StreamOutput closedPipe(writing);
  closedPipe.Write("nobody reads this");
  // The first write has marked the output gone, so this one does not reach WriteFile.
  closedPipe.Write("nor this");
  ::CloseHandle(writing);

  Win32StreamOutput none(nullptr);
  none.Write("nowhere");
}

}  // namespace
}  // namespace tolvarek
