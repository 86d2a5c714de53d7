#include "platform/stream_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace tolvarek {
namespace {

// A scratch file standing in for redirected standard output.
class RedirectedOutput {
 public:
  RedirectedOutput() : file_(std::tmpfile()) {}
  ~RedirectedOutput() { std::fclose(file_); }
  RedirectedOutput(const RedirectedOutput&) = delete;
  RedirectedOutput& operator=(const RedirectedOutput&) = delete;

  int Fd() const { return ::fileno(file_); }
  std::string Contents() const {
    std::string bytes;
    char block[65536];
    for (ssize_t got;
         (got = ::pread(Fd(), block, sizeof block, static_cast<off_t>(bytes.size()))) > 0;) {
      bytes.append(block, static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  std::FILE* file_;
};

TEST(StreamDisplay, WritesConsoleTextAsItsBytes) {
  RedirectedOutput out;
  std::string every;
  for (int code = 0; code < 256; ++code) every.push_back(static_cast<char>(code));
  {
    StreamDisplay display(out.Fd());
    EXPECT_TRUE(display.IsStream());
    display.WriteText(every);
    display.ShowScreen(ScreenImage{});
    display.WriteLineEnd();
    display.Flush();
    EXPECT_EQ(out.Contents(), every + "\r\n");
    display.WriteText("CALLERS.LOG");
  }
  EXPECT_EQ(out.Contents(), every + "\r\nCALLERS.LOG");
}

TEST(StreamDisplay, KeepsTheOrderOfTextAcrossManyBuffers) {
  RedirectedOutput out;
  std::string expected;
  {
    StreamDisplay display(out.Fd());
    for (std::size_t length : {1u, 65535u, 2u, 70000u, 65536u, 13u, 200000u, 7u}) {
      const std::string piece(length, static_cast<char>('a' + expected.size() % 26));
      display.WriteText(piece);
      display.WriteLineEnd();
      expected += piece + "\r\n";
    }
  }
  EXPECT_EQ(out.Contents(), expected);
}

TEST(StreamDisplay, OutputThatIsGoneIsDroppedQuietly) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  for (int fd : {ends[1], -1}) {
    StreamDisplay display(fd);
    display.WriteText(std::string(100000, 'x'));
    display.WriteLineEnd();
    display.Flush();
    display.WriteText("more");
  }
  std::signal(SIGPIPE, previous);
  ::close(ends[1]);
}

}  // namespace
}  // namespace tolvarek
