/*
 * Runs PosixOutput against real descriptors: a pipe whose reader lags, outputs nobody can read,
 * and a pseudo-terminal. The first two go through a StreamDisplay, so its repeated and plain text
 * take the same path to the descriptor; the window test asks PosixOutput directly.
 */
#include "platform/posix/posix_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/stream_display.h"
#include "support/pseudo_terminal.h"

namespace tolvarek {
namespace {

// A reader that falls behind a non-blocking pipe takes the copies a part at a time; none is lost
// or doubled, wherever a part ends.
TEST(PosixOutput, RepeatedTextReachesASlowReaderWhole) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
  const std::string rows = "banner\r\n\r\nWorking: \r\n";
  // The rows are 21 bytes, so the copies make 6.3 million, far more than a pipe holds by default:
  // the writer depends on the reader making room.
  constexpr std::uint64_t kTimes = 300'000;
  std::string received;
  std::thread reader([&] {
    char block[977];
    for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;) {
      received.append(block, static_cast<std::size_t>(got));
    }
  });
  {
    PosixOutput output(ends[1]);
    StreamDisplay display(output);
    display.WriteRepeated(rows, kTimes);
    display.WriteText("end");
  }
  ::close(ends[1]);
  // The reader's loop ends when read returns 0, which needs the write end closed first.
  reader.join();
  ::close(ends[0]);
  std::string expected;
  for (std::uint64_t i = 0; i < kTimes; ++i) expected += rows;
  // Compared as a bool, so that a failure prints two sizes and not megabytes of text.
  EXPECT_TRUE(received == expected + "end")
      << received.size() << " bytes of " << expected.size() + 3;
}

TEST(PosixOutput, OutputThatIsGoneIsDroppedQuietly) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  // The pipe without a reader fails with EPIPE, which needs SIGPIPE ignored, and -1 fails with
  // EBADF.
  for (int fd : {ends[1], -1}) {
    PosixOutput output(fd);
    StreamDisplay display(output);
    display.WriteText(std::string(100000, 'x'));
    display.WriteLineEnd();
    display.WriteRepeated("rows\r\n", 100000);
    display.Flush();
    display.WriteText("more");
  }
  std::signal(SIGPIPE, previous);
  ::close(ends[1]);
}

TEST(PosixOutput, WindowIsTheTerminalsOrTheConsolesWhenThereIsNone) {
  PseudoTerminal terminal(20, 60);
  EXPECT_EQ(PosixOutput(terminal.TerminalSide()).Window(), (WindowSize{20, 60}));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  EXPECT_EQ(PosixOutput(ends[1]).Window(), (WindowSize{25, 80}));
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace tolvarek
