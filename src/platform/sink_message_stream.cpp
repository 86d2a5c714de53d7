/*
 * Prefixes each line and hands a group to standard error in one write, once a shared screen has
 * been left or has made room.
 */
#include "platform/sink_message_stream.h"

#include <vector>

namespace tolvarek {

namespace {

std::string Told(const std::string& line) {
  return "tolvarek: " + line;
}

}  // namespace

void SinkMessageStream::WriteLines(std::span<const std::string> lines) {
  if (lines.empty()) return;
  if (sharedScreen_ != nullptr) sharedScreen_->LeaveScreen();
  std::string text;
  for (const std::string& line : lines) text += Told(line) + "\n";
  standardError_.Write(text);
}

bool SinkMessageStream::WriteLinesBelowTheScreen(std::span<const std::string> lines) {
  if (sharedScreen_ == nullptr || lines.empty()) return false;
  // The prefix goes on before room is asked for, as it counts towards the rows a line takes; when
  // room is refused nothing is written.
  std::vector<std::string> told;
  for (const std::string& line : lines) told.push_back(Told(line));
  if (!sharedScreen_->MakeRoomBelow(told)) return false;
  std::string text;
  for (const std::string& line : told) text += line + "\n";
  standardError_.Write(text);
  return true;
}

}  // namespace tolvarek
