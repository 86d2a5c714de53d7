#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/posix/posix_output.h"

namespace tolvarek {

// The console when standard output is redirected: the console text as a byte stream, exactly
// as printed, with CR LF line ends. A long caller log prints a great deal of progress text, so
// text is gathered in a large buffer and handed to the host in big blocks, and the same text
// repeated is held as the text and a count until something else comes, then handed over as
// copies of one buffer.
class StreamDisplay : public Display {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit StreamDisplay(int fd);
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
  void WriteBuffer();

  PosixOutput output_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  // Text repeated, waiting to go after what the buffer holds.
  std::string repeated_;
  std::uint64_t repeats_ = 0;
};

}  // namespace tolvarek
