#include "textio/input_file.h"

#include <span>

#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/text.h"

namespace tolvarek {

InputFile::InputFile(DosFileSystem& fileSystem, DosHandle handle)
    : fileSystem_(fileSystem),
      handle_(handle),
      buffer_(std::make_unique<char[]>(kFileBlockSize + kReadAhead)) {}

bool InputFile::ReadBlock() {
  // The buffer is no copy of anything while the read is under way; a read that fails leaves it
  // empty.
  bufferOffset_ = position_;
  bufferLength_ = 0;
  bufferLength_ = CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
    return fileSystem_.ReadAt(handle_, position_, std::span<char>(buffer_.get(), kFileBlockSize));
  });
  if (bufferLength_ == 0) moreData_ = false;
  return bufferLength_ > 0;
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
