#include "platform/stream_display.h"

#include <cstring>
#include <memory>

#include "platform/small_bytes.h"

namespace tolvarek {

StreamDisplay::StreamDisplay(int fd)
    : output_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

StreamDisplay::~StreamDisplay() {
  Flush();
}

void StreamDisplay::WriteText(std::string_view cp437) {
  if (cp437.size() > kBufferSize - used_) {
    WriteThroughFullBuffer(cp437);
    return;
  }
  CopySmall(buffer_.get() + used_, cp437.data(), cp437.size());
  used_ += cp437.size();
}

void StreamDisplay::WriteLineEnd() {
  WriteText("\r\n");
}

void StreamDisplay::ShowScreen(const ScreenImage&) {}

void StreamDisplay::Flush() {
  output_.Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void StreamDisplay::WriteThroughFullBuffer(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kBufferSize) {
    output_.Write(bytes);
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

}  // namespace tolvarek
