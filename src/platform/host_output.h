#pragma once

#include <string_view>

namespace tolvarek {

// A host file descriptor that the console writes to. Console output has no failure the board
// could report: bytes are handed over whole (partial writes and interrupted calls are carried
// on), and once the output is gone (a reader that closed its pipe, a closed descriptor) they
// are dropped without a word so that the run still finishes its files.
class HostOutput {
 public:
  explicit HostOutput(int fd) : fd_(fd) {}

  void Write(std::string_view bytes);

 private:
  int fd_;
  bool gone_ = false;
};

}  // namespace tolvarek
