#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/message_stream.h"

namespace tolvarek {

// The lines a run wrote beside the console, as they were handed over, without the program's
// name.
class RecordingMessages : public MessageStream {
 public:
  void WriteLines(std::span<const std::string> lines) override {
    Lines.insert(Lines.end(), lines.begin(), lines.end());
  }

  std::vector<std::string> Lines;
};

}  // namespace tolvarek
