/*
 * Reads an input file in batches of lines, taking plain lines where they lie in the input buffer
 * and running a statement for a line that has to be read singly. Open fills input_, and the
 * reading calls use it unchecked, so they belong between a successful Open and Close. Next tries
 * the buffer first, then the end test, then one read; CountLines repeats the same steps until the
 * end.
 */
#include "textio/log_reader.h"

#include "textio/buffered_lines.h"
#include "textio/file_error.h"
#include "textio/file_name.h"
#include "textio/input_reads.h"
#include "textio/print_column.h"

namespace tolvarek {

LogReader::LogReader(DosFileSystem& fileSystem, StatementRunner& runner, const LogReadSites& sites)
    : fileSystem_(fileSystem), runner_(runner), sites_(sites) {}

LogReader::~LogReader() {
  if (!input_) return;
  // A fault must not leave a destructor: the program would be terminated.
  try {
    fileSystem_.Close(input_->Handle());
  } catch (const DosFault&) {
    // A close that fails has released the handle all the same.
  }
}

void LogReader::Open(std::string_view name) {
  runner_.Run(sites_.Open, [&] {
    const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem_);
    const DosHandle handle = CallFileSystem(FileOperation::OpenInput, fileSystem_, fullName, [&] {
      return fileSystem_.OpenExisting(fullName, DosAccess::Read);
    });
    input_.emplace(fileSystem_, handle);
  });
}

// The handle is released even when its close fails.
void LogReader::Close() {
  runner_.Run(sites_.Close, [&] {
    if (!input_) return;
    const DosHandle handle = input_->Handle();
    // Forgotten before the close is tried, so when that raises, neither a repeated Close nor the
    // destructor closes the handle again.
    input_.reset();
    CallFileSystem(FileOperation::Read, fileSystem_, handle, [&] { fileSystem_.Close(handle); });
  });
}

LogLines LogReader::Next() {
  const std::size_t count = BufferedLines(*input_).Take(lines_);
  if (count > 0) {
    const std::string_view last = lines_[count - 1];
    // The lines lie in one stretch, so "ab" and "c" with their line ends give 4 + 1 + 2 = 7 bytes.
    const auto length = static_cast<std::size_t>(last.data() + last.size() + 2 - lines_[0].data());
    return {std::span(lines_).first(count), std::string_view(lines_[0].data(), length)};
  }
  if (AtEnd()) return {};
  return ReadOneLine();
}

std::int64_t LogReader::CountLines() {
  std::int64_t count = 0;
  for (;;) {
    count += static_cast<std::int64_t>(BufferedLines(*input_).TakeAll().Count);
    if (AtEnd()) return count;
    runner_.Run(sites_.ReadLine, [&] { ReadLineOfInput(*input_, line_, lineScratch_); });
    ++count;
  }
}

bool LogReader::ReadsAreOwnLineCopy() const {
  return input_->AtEnd() && input_->OwnLineCopy();
}

void LogReader::CopyRemainder(FileTable& files, FileNumber to) {
  // Half a block, so a piece always fits the output buffer whole.
  std::array<char, kFileBlockSize / 2> piece;
  for (;;) {
    const std::size_t count = input_->ReadRemainder(piece);
    if (count == 0) return;
    const std::string_view bytes(piece.data(), count);
    files.WriteStatement(to, bytes,
                         static_cast<std::uint8_t>(ColumnAfter(files.OutputColumn(to), bytes)));
    // Taken only once the write has succeeded; a write that raises leaves the piece to be read
    // again.
    input_->TakeRemainder(count);
  }
}

std::optional<DosFileFacts> LogReader::Facts() {
  try {
    return fileSystem_.FactsOf(input_->Handle());
  } catch (const DosFault&) {
    return std::nullopt;
  }
}

bool LogReader::AtEnd() {
  bool atEnd = false;
  runner_.Run(sites_.AtEnd, [&] { atEnd = AtEndOfInput(*input_); });
  return atEnd;
}

LogLines LogReader::ReadOneLine() {
  runner_.Run(sites_.ReadLine, [&] { ReadLineOfInput(*input_, line_, lineScratch_); });
  lineBytes_.assign(line_);
  lineBytes_.append("\r\n");
  lineBytes_.append(kReadAhead, '\0');
  // The views are made after the last append, since growth can move the bytes.
  lines_[0] = std::string_view(lineBytes_.data(), line_.size());
  return {std::span(lines_).first(1), std::string_view(lineBytes_.data(), line_.size() + 2)};
}

}  // namespace tolvarek
