#include "textio/output_file.h"

#include <span>
#include <string>

#include "textio/error_number.h"
#include "textio/file_buffer.h"
#include "textio/file_error.h"

namespace tolvarek {

OutputFile::OutputFile(DosFileSystem& fileSystem, DosHandle handle)
    : fileSystem_(fileSystem), handle_(handle) {
  pending_.reserve(kFileBlockSize);
}

void OutputFile::AppendStatement(std::string_view bytes) {
  if (bytes.size() > Room()) Flush();
  pending_.append(bytes);
}

std::size_t OutputFile::Room() const {
  return kFileBlockSize - pending_.size();
}

// Every write goes to the offset where its bytes belong, so a write that failed is simply made
// again; bytes that reached the disk leave the buffer at once, so none is written twice.
void OutputFile::Flush() {
  if (discardOldContents_) {
    CallFileSystem(FileOperation::Write, fileSystem_, handle_,
                   [&] { fileSystem_.Truncate(handle_); });
    discardOldContents_ = false;
  }
  if (pending_.empty()) return;
  const std::size_t written = CallFileSystem(FileOperation::Write, fileSystem_, handle_, [&] {
    return fileSystem_.WriteAt(handle_, diskOffset_, std::span<const char>(pending_));
  });
  diskOffset_ += written;
  const bool complete = written == pending_.size();
  pending_.erase(0, written);
  if (!complete) {
    Raise(ErrorNumber::DiskFull, HostDetail{fileSystem_.HostPathOfOpenFile(handle_),
                                            std::string(OperationWords(FileOperation::Write)),
                                            fileSystem_.ShortWriteCause(handle_)});
  }
}

}  // namespace tolvarek
