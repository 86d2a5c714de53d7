#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/line_terminal.h"
#include "platform/posix/posix_output.h"

namespace tolvarek {

// Standard input and output as a line terminal. A Linux terminal speaks UTF-8, so text passes as
// it is; the terminal's modes are left as the shell set them (echo on, a line at a time).
class PosixLineTerminal final : public LineTerminal {
 public:
  PosixLineTerminal();

  bool IsTerminal() const override { return isTerminal_; }
  void Write(std::string_view utf8) override { output_.Write(utf8); }
  std::optional<std::string> ReadLine() override;

 private:
  bool isTerminal_;
  PosixOutput output_;
};

}  // namespace tolvarek
