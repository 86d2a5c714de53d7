/*
 * Checks that the sink receives exactly the bytes printed, in order, whichever path they take
 * through the buffer. Each test builds the expected text beside its calls and compares it with
 * what a recording sink gathered. The display lives in an inner scope, so that its destructor
 * flushes before the last comparison.
 */
#include "platform/stream_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/recording_sink.h"

namespace tolvarek {
namespace {

// All 256 byte values pass unchanged and the screen image adds nothing. The name written after the
// flush waits in the buffer until the destructor runs.
TEST(StreamDisplay, WritesConsoleTextAsItsBytes) {
  RecordingSink out;
  std::string every;
  for (int code = 0; code < 256; ++code) every.push_back(static_cast<char>(code));
  {
    StreamDisplay display(out);
    EXPECT_TRUE(display.IsStream());
    display.WriteText(every);
    display.ShowScreen(ScreenImage{});
    display.WriteLineEnd();
    display.Flush();
    EXPECT_EQ(out.Output(), every + "\r\n");
    display.WriteText("CALLERS.LOG");
  }
  EXPECT_EQ(out.Output(), every + "\r\nCALLERS.LOG");
}

TEST(StreamDisplay, KeepsTheOrderOfTextAcrossManyBuffers) {
  RecordingSink out;
  std::string expected;
  {
    StreamDisplay display(out);
    // Lengths around the buffer's 65536 bytes: 65535 no longer fits beside the 3 bytes before it,
    // and its own line end then finds 1 byte free.
    for (std::size_t length : {1u, 65535u, 2u, 70000u, 65536u, 13u, 200000u, 7u}) {
      const std::string piece(length, static_cast<char>('a' + expected.size() % 26));
      display.WriteText(piece);
      display.WriteLineEnd();
      expected += piece + "\r\n";
    }
  }
  EXPECT_EQ(out.Output(), expected);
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
  // rows is 64 bytes, so 1024 copies fill a buffer. Twice 1008 merge into 2016: one full buffer
  // and 992 copies left over. huge is longer than the buffer, so its copies go to the sink
  // directly.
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
    RecordingSink out;
    std::string expected;
    {
      StreamDisplay display(out);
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
    EXPECT_EQ(out.Output(), "Please wait ..." + expected + "\r\n") << "case " << c;
  }
}

}  // namespace
}  // namespace tolvarek
