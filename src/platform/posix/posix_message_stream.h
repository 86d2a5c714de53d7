#pragma once

#include <span>
#include <string>

#include "platform/display.h"
#include "platform/message_stream.h"

namespace tolvarek {

// Standard error, as a command-line program writes it: "tolvarek: " and the line. When standard
// error is a terminal, the console's display first leaves its screen, so the lines follow it.
class PosixMessageStream final : public MessageStream {
 public:
  PosixMessageStream(int fd, Display& console) : fd_(fd), console_(console) {}

  void WriteLines(std::span<const std::string> lines) override;

 private:
  int fd_;
  Display& console_;
};

}  // namespace tolvarek
