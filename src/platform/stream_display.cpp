/*
 * Gathers console text in one buffer and passes it to the sink in order. Bytes wait in two places:
 * the buffer, and after it a repeated text with its count. Plain text and a flush therefore turn
 * waiting repeats into bytes before anything else. A screen image writes nothing here.
 */
#include "platform/stream_display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>

namespace tolvarek {

StreamDisplay::StreamDisplay(OutputSink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

StreamDisplay::~StreamDisplay() {
  Flush();
}

void StreamDisplay::WriteText(std::string_view cp437) {
  if (repeats_ != 0) WriteWaitingRepeats();
  if (cp437.size() > kBufferSize - used_) {
    WriteThroughFullBuffer(cp437);
    return;
  }
  std::memcpy(buffer_.get() + used_, cp437.data(), cp437.size());
  used_ += cp437.size();
}

void StreamDisplay::WriteRepeated(std::string_view cp437, std::uint64_t times) {
  if (times == 0 || cp437.empty()) return;
  // The same text again only raises the count; another text first pushes the old one out, before
  // its copy is overwritten.
  if (repeats_ != 0 && cp437 == repeated_) {
    repeats_ += times;
    return;
  }
  if (repeats_ != 0) WriteWaitingRepeats();
  repeated_.assign(cp437);
  repeats_ = times;
}

void StreamDisplay::WriteLineEnd() {
  WriteText("\r\n");
}

void StreamDisplay::ShowScreen(const ScreenImage&) {}

void StreamDisplay::Flush() {
  if (repeats_ != 0) WriteWaitingRepeats();
  WriteBuffer();
}

void StreamDisplay::WriteThroughFullBuffer(std::string_view bytes) {
  WriteBuffer();
  // Text of a buffer's size or more goes straight to the sink, uncopied.
  if (bytes.size() >= kBufferSize) {
    sink_.Write(bytes);
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

// A few copies join the buffer. Many go from a buffer filled with as many whole copies as it
// holds, handed over again and again; the copies left over stay in it, at its start.
void StreamDisplay::WriteWaitingRepeats() {
  const std::size_t size = repeated_.size();
  const std::uint64_t times = repeats_;
  // Zeroed before WriteText below, which would otherwise find repeats waiting and call back here
  // without end.
  repeats_ = 0;
  // Divided rather than multiplied, so that a huge count cannot overflow; size is not 0, as
  // WriteRepeated turns empty text away.
  if (times <= (kBufferSize - used_) / size) {
    for (std::uint64_t copy = 0; copy < times; ++copy) WriteText(repeated_);
    return;
  }
  WriteBuffer();
  const std::size_t perBuffer = kBufferSize / size;
  if (perBuffer == 0) {
    WriteCopies(repeated_, times);
    return;
  }
  for (std::size_t copy = 0; copy < perBuffer; ++copy) {
    std::memcpy(buffer_.get() + copy * size, repeated_.data(), size);
  }
  // With 64 bytes 5000 times, 1024 copies fill the buffer: it goes out 4 times and 904 copies
  // stay.
  WriteCopies(std::string_view(buffer_.get(), perBuffer * size), times / perBuffer);
  used_ = static_cast<std::size_t>(times % perBuffer) * size;
}

void StreamDisplay::WriteCopies(std::string_view bytes, std::uint64_t times) {
  std::array<std::string_view, kCopiesAtATime> copies;
  copies.fill(bytes);
  while (times > 0) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(times, copies.size()));
    sink_.WritePieces(std::span(copies).first(count));
    times -= count;
  }
}

void StreamDisplay::WriteBuffer() {
  if (used_ == 0) return;
  sink_.Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
}

}  // namespace tolvarek
