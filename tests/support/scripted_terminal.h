#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/line_terminal.h"

namespace tolvarek {

// A terminal at which the sysop types the given lines, one an answer, and then ends the input.
// Shown is what the terminal shows: what the program wrote, and each line as it was typed.
class ScriptedTerminal : public LineTerminal {
 public:
  explicit ScriptedTerminal(std::vector<std::string> typed, bool isTerminal = true)
      : typed_(std::move(typed)), isTerminal_(isTerminal) {}

  bool IsTerminal() const override { return isTerminal_; }
  void Write(std::string_view utf8) override { Shown += utf8; }
  std::optional<std::string> ReadLine() override {
    if (!isTerminal_ || next_ == typed_.size()) return std::nullopt;
    Shown += typed_[next_] + "\n";
    return typed_[next_++];
  }

  std::string Shown;

 private:
  std::vector<std::string> typed_;
  bool isTerminal_;
  std::size_t next_ = 0;
};

}  // namespace tolvarek
