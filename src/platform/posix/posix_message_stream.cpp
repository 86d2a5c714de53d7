/*
 * Joins the lines into one text for a single Write; an empty span leaves both the display and the
 * descriptor untouched.
 */
#include "platform/posix/posix_message_stream.h"

#include <unistd.h>

#include "platform/posix/posix_output.h"

namespace tolvarek {

void PosixMessageStream::WriteLines(std::span<const std::string> lines) {
  if (lines.empty()) return;
  if (::isatty(fd_) != 0) console_.LeaveScreen();
  std::string text;
  for (const std::string& line : lines) text += "tolvarek: " + line + "\n";
  PosixOutput(fd_).Write(text);
}

}  // namespace tolvarek
