#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "textio/input_file.h"

namespace tolvarek {

// Reads one whole line into line (its storage is reused): the bytes up to a CR, which ends the
// line together with an LF right after it. An LF elsewhere is part of the line, and so is a CR
// right after such an LF (or a run of them). NULs are dropped; the end of the file (physical end
// or Ctrl-Z) ends the last line. Error 62 when the end comes before the first byte, error 5 for a
// line beyond kMaxTextLength. A read that fails leaves the position where it broke off: the
// caller puts it back. Returns whether the file held exactly the line and a CR LF, so that
// writing the line back with CR LF gives the bytes it came from.
bool ReadInputLine(InputFile& file, std::string& line);

// The length of the plain line at the start of bytes: ordinary bytes up to a CR with an LF right
// after it, both within bytes, and no longer than a text may be. ReadInputLine reads such a line
// as it stands and takes its CR LF with it. kNotPlain for anything else.
inline constexpr std::size_t kNotPlain = static_cast<std::size_t>(-1);
std::size_t PlainLineLength(std::string_view bytes);

// The plain lines that lie whole, one after the other, at the start of bytes: how many, and how
// many bytes they take with their CR LFs.
struct PlainLines {
  std::size_t Count = 0;
  std::size_t Bytes = 0;
};
PlainLines PlainLinesAt(std::string_view bytes);
// The same, at most into.size() of them, each line's bytes put into `into` in order.
PlainLines PlainLinesAt(std::string_view bytes, std::span<std::string_view> into);

// Takes the next line when it lies plain and whole in the buffer, exactly as ReadInputLine would
// read it but without reading a block, so it cannot fail: the line's bytes, which stay valid
// until the file is read again. Nothing when the next line is anything else (or not yet
// buffered).
inline std::optional<std::string_view> TakeBufferedLine(InputFile& file) {
  const std::string_view bytes = file.InBuffer();
  const std::size_t length = PlainLineLength(bytes);
  if (length == kNotPlain) return std::nullopt;
  file.Advance(length + 2);
  return bytes.substr(0, length);
}

}  // namespace tolvarek
