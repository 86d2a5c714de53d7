#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/output_sink.h"

namespace tolvarek {

// The console when standard output is redirected: the console text as a byte stream, exactly
// as printed, with CR LF line ends. A run may print a great deal of text, much of it the same
// text again and again, so text is gathered in a large buffer and handed to the sink in big
// blocks, and the same text repeated is held as the text and a count until something else
// comes, then handed over as many copies of one buffer at a time.
class StreamDisplay : public Display {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Copies of the buffer handed to the sink in one call.
  static constexpr std::size_t kCopiesAtATime = 1024;

  explicit StreamDisplay(OutputSink& sink);
  ~StreamDisplay() override;
  StreamDisplay(const StreamDisplay&) = delete;
  StreamDisplay& operator=(const StreamDisplay&) = delete;

  bool IsStream() const override { return true; }
  void WriteText(std::string_view cp437) override;
  void WriteRepeated(std::string_view cp437, std::uint64_t times) override;
  void WriteLineEnd() override;
  void ShowScreen(const ScreenImage& screen) override;
  void Flush() override;

 private:
  void WriteThroughFullBuffer(std::string_view bytes);
  void WriteWaitingRepeats();
  // The bytes `times` over, kCopiesAtATime copies of them to a call of the sink.
  void WriteCopies(std::string_view bytes, std::uint64_t times);
  void WriteBuffer();

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  // Text repeated, waiting to go after what the buffer holds.
  std::string repeated_;
  std::uint64_t repeats_ = 0;
};

}  // namespace tolvarek
