#include "platform/stream_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// Text repeated comes out as the same text written that many times, in its place among other
// text: a few copies, copies past a buffer, past many buffers, a text longer than the buffer.
TEST(StreamDisplay, RepeatedTextIsTheTextThatManyTimes) {
  const std::string rows = "TOLVAREK - Caller Information for Wendmore Boards\r\n\r\nWorking: \r\n";
  const std::string huge(StreamDisplay::kBufferSize + 3, 'h');
  struct Piece {
    const std::string* text;
    std::uint64_t times;
    bool repeated;  // or written by WriteText, times over
  };
  const std::vector<std::vector<Piece>> cases = {
      {{&rows, 1, true}},
      {{&rows, 31, true}, {&rows, 32, true}, {&rows, 1, true}},
      {{&huge, 1, false}, {&rows, 1000, true}, {&rows, 9, true}},
      {{&rows, 5000, true}, {&huge, 1, false}, {&rows, 1'000'000, true}},
      {{&rows, 1008, true}, {&rows, 1008, true}},
      {{&huge, 3, true}, {&rows, 2, true}, {&huge, 1, true}},
      {{&rows, 0, true}, {&rows, 7, true}, {&rows, 2, false}, {&rows, 7, true}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    RedirectedOutput out;
    std::string expected;
    {
      StreamDisplay display(out.Fd());
      display.WriteText("Please wait ...");
      for (const Piece& piece : cases[c]) {
        if (piece.repeated) display.WriteRepeated(*piece.text, piece.times);
        for (std::uint64_t i = 0; i < piece.times; ++i) {
          if (!piece.repeated) display.WriteText(*piece.text);
          expected += *piece.text;
        }
      }
      display.WriteLineEnd();
    }
    EXPECT_EQ(out.Contents(), "Please wait ..." + expected + "\r\n") << "case " << c;
  }
}

// A reader that falls behind a non-blocking pipe takes the copies a part at a time; none is lost
// or doubled, wherever a part ends.
TEST(StreamDisplay, RepeatedTextReachesASlowReaderWhole) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string rows = "banner\r\n\r\nWorking: \r\n";
  constexpr std::uint64_t kTimes = 300'000;
  std::string received;
  std::thread reader([&] {
    char block[977];
    for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;) {
      received.append(block, static_cast<std::size_t>(got));
    }
  });
  {
    StreamDisplay display(ends[1]);
    display.WriteRepeated(rows, kTimes);
    display.WriteText("end");
  }
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  std::string expected;
  for (std::uint64_t i = 0; i < kTimes; ++i) expected += rows;
  EXPECT_TRUE(received == expected + "end")
      << received.size() << " bytes of " << expected.size() + 3;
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
