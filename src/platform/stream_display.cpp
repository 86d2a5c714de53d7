#include "platform/stream_display.h"

#include <cstring>
#include <memory>

namespace tolvarek {

StreamDisplay::StreamDisplay(int fd)
    : output_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

StreamDisplay::~StreamDisplay() {
  Flush();
}

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

void StreamDisplay::WriteText(std::string_view cp437) {
  Append(cp437);
}

void StreamDisplay::WriteLineEnd() {
  Append(kLineEnd);
}

void StreamDisplay::WriteLine(std::string_view cp437) {
  if (cp437.size() + kLineEnd.size() > kBufferSize - used_) {
    Append(cp437);
    Append(kLineEnd);
    return;
  }
  char* at = buffer_.get() + used_;
  std::memcpy(at, cp437.data(), cp437.size());
  at[cp437.size()] = kLineEnd[0];
  at[cp437.size() + 1] = kLineEnd[1];
  used_ += cp437.size() + kLineEnd.size();
}

void StreamDisplay::ShowScreen(const ScreenImage&) {}

void StreamDisplay::Flush() {
  output_.Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

void StreamDisplay::Append(std::string_view bytes) {
  if (bytes.size() > kBufferSize - used_) {
    WriteThroughFullBuffer(bytes);
    return;
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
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
