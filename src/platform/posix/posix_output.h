#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

namespace tolvarek {

// A host file descriptor that the console writes to. Console output has no failure the board
// could report: bytes are handed over whole (partial writes and interrupted calls are carried
// on), and once the output is gone (a reader that closed its pipe, a closed descriptor) they
// are dropped without a word so that the run still finishes its files.
class PosixOutput {
 public:
  explicit PosixOutput(int fd) : fd_(fd) {}

  void Write(std::string_view bytes);
  // The bytes `times` over, as many copies to a call as the host takes pieces (writev), all of
  // them handed over from `bytes` itself.
  void WriteRepeated(std::string_view bytes, std::uint64_t times);

 private:
  // After a call that wrote nothing: whether to make it again.
  bool TryAgainAfter(ssize_t written);

  int fd_;
  bool gone_ = false;
};

}  // namespace tolvarek
