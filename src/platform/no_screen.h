#pragma once

#include <string_view>

#include "platform/display.h"

namespace tolvarek {

// A console that shows nothing: for the commands that print only into files, or speak to the
// sysop in lines of their own (setting up a board, checking it).
class NoScreen final : public Display {
 public:
  bool IsStream() const override { return true; }
  void WriteText(std::string_view) override {}
  void WriteLineEnd() override {}
  void ShowScreen(const ScreenImage&) override {}
  void Flush() override {}
};

}  // namespace tolvarek
