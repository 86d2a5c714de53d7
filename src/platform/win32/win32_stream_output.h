#pragma once

#include <span>
#include <string_view>

#include "platform/output_sink.h"

namespace tolvarek {

// A file or a pipe that standard output or standard error goes to, written as a byte stream.
// Bytes are handed over whole; once the output is gone (a reader that closed its pipe, a program
// started without the handle) they are dropped, and any other refusal (a full disk under a
// redirected stream) costs only the bytes refused.
class Win32StreamOutput final : public OutputSink {
 public:
  explicit Win32StreamOutput(void* handle) : handle_(handle) {}

  void Write(std::string_view bytes) override;
  void WritePieces(std::span<const std::string_view> pieces) override;

 private:
  void* handle_;
  bool gone_ = false;
};

}  // namespace tolvarek
