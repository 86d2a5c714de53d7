#pragma once

#include <sys/types.h>

#include <span>
#include <string_view>

#include "platform/output_sink.h"

namespace tolvarek {

// A host file descriptor that the console writes to: partial writes and interrupted calls are
// carried on, and once the output is gone (a reader that closed its pipe, a closed descriptor)
// the bytes are dropped.
class PosixOutput final : public TerminalSink {
 public:
  explicit PosixOutput(int fd) : fd_(fd) {}

  void Write(std::string_view bytes) override;
  // As many pieces to a call as the host takes (writev).
  void WritePieces(std::span<const std::string_view> pieces) override;
  WindowSize Window() const override;

 private:
  // After a call that wrote nothing: whether to make it again.
  bool TryAgainAfter(ssize_t written);

  int fd_;
  bool gone_ = false;
};

}  // namespace tolvarek
