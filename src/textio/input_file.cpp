#include "textio/input_file.h"

#include <algorithm>
#include <span>

#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/text.h"

namespace tolvarek {

InputFile::InputFile(DosFileSystem& fileSystem, DosHandle handle)
    : fileSystem_(fileSystem),
      handle_(handle),
      buffer_(std::make_unique<char[]>(kFileBlockSize + kReadAhead)) {}

// The first block holds at least the sample that tells the line ends, however short the reads
// the file system makes, so the file is read the same way on every disk.
bool InputFile::ReadBlock() {
  // The buffer is no copy of anything while the read is under way; a read that fails leaves it
  // empty.
  bufferOffset_ = position_;
  bufferLength_ = 0;
  const bool sampling = !lineEndsKnown_ && position_ == 0;
  std::size_t length = 0;
  for (;;) {
    const std::size_t count = CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
      return fileSystem_.ReadAt(handle_, position_ + length,
                                std::span<char>(buffer_.get() + length, kFileBlockSize - length));
    });
    length += count;
    if (!sampling || count == 0 || length >= kLineEndSample) break;
  }
  bufferLength_ = length;
  if (bufferLength_ == 0) moreData_ = false;
  if (sampling) {
    std::string_view start(buffer_.get(), std::min(bufferLength_, kLineEndSample));
    start = start.substr(0, start.find(kCtrlZ));
    lineFeedEnds_ =
        start.find('\n') != std::string_view::npos && start.find('\r') == std::string_view::npos;
    lineEndsKnown_ = true;
  }
  return bufferLength_ > 0;
}

void InputFile::NoteLineFeedInLine(std::uint64_t lineOffset) {
  const std::uint64_t line = linesTaken_ + 1;
  if (line <= lastLineNoted_) return;
  lastLineNoted_ = line;
  if (lineFeeds_.Count++ == 0) lineFeeds_ = {1, line, lineOffset};
}

std::size_t InputFile::ReadRemainder(std::span<char> into) {
  return CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
    return fileSystem_.ReadAt(handle_, position_ + remainderTaken_, into);
  });
}

void AppendReadText(std::string& text, std::string_view more) {
  if (text.size() + more.size() > kMaxTextLength) Raise(ErrorNumber::IllegalFunctionCall);
  text.append(more);
}

void AppendReadText(std::string& text, char c) {
  AppendReadText(text, std::string_view(&c, 1));
}

}  // namespace tolvarek
