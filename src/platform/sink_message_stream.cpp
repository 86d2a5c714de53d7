#include "platform/sink_message_stream.h"

namespace tolvarek {

void SinkMessageStream::WriteLines(std::span<const std::string> lines) {
  if (lines.empty()) return;
  if (sharesTheTerminal_) console_.LeaveScreen();
  std::string text;
  for (const std::string& line : lines) text += "tolvarek: " + line + "\n";
  standardError_.Write(text);
}

}  // namespace tolvarek
