#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "textio/input_file.h"

namespace tolvarek {

// The plain lines that lie whole in an input file's buffer from its position on: ordinary bytes
// and a CR LF each, no longer than a text may be. They are the lines that ReadLine reads next,
// and each is taken exactly as ReadLine takes it, its CR LF with it; but taking them reads no
// block, so it cannot fail. The hot loops over the caller log take most lines this way and make
// the rest, and every end-of-file test, statements of their own. A line's bytes stay valid until
// the file is read again, and at least kReadAhead readable bytes follow them.
class BufferedLines {
 public:
  explicit BufferedLines(InputFile& file) : file_(file) {}

  // The next line; nothing when the next line is anything else.
  std::optional<std::string_view> TakeLine();
  // Up to into.size() lines, put into `into` in order; how many.
  std::size_t Take(std::span<std::string_view> into);

  struct Run {
    std::size_t Count = 0;
    std::string_view Bytes;  // the lines and their CR LFs as they lie in the buffer
  };
  // As many of them as take at most mostBytes with their CR LFs.
  Run TakeAll(std::size_t mostBytes = static_cast<std::size_t>(-1));

 private:
  // The bytes that may hold plain lines.
  std::string_view Plain() const;

  InputFile& file_;
};

}  // namespace tolvarek
