#pragma once

#include <span>
#include <string>

#include "platform/display.h"
#include "platform/message_stream.h"
#include "platform/output_sink.h"

namespace tolvarek {

// Standard error, as a command-line program writes it: "tolvarek: " and the line. When standard
// error shares the terminal with the console's screen, the display first leaves its screen, so
// that the lines follow it, or makes room for them below it.
class SinkMessageStream final : public MessageStream {
 public:
  // sharedScreen: the console's display when standard error shares its terminal, else nothing.
  SinkMessageStream(OutputSink& standardError, Display* sharedScreen)
      : standardError_(standardError), sharedScreen_(sharedScreen) {}

  void WriteLines(std::span<const std::string> lines) override;
  bool WriteLinesBelowTheScreen(std::span<const std::string> lines) override;

 private:
  OutputSink& standardError_;
  Display* sharedScreen_;
};

}  // namespace tolvarek
