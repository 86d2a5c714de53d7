#include "textio/input_file.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/text.h"

namespace tolvarek {

InputFile::InputFile(DosFileSystem& fileSystem, DosHandle handle)
    : fileSystem_(fileSystem),
      handle_(handle),
      buffer_(std::make_unique<char[]>(kFileBlockSize + kReadAhead)) {}

namespace {

// The piece of a file of a declared encoding that one request reads, to be decoded.
constexpr std::size_t kEncodedPiece = 4096;

// Whether the LFs that follow no CR outnumber the CRs.
bool LineFeedsOutnumberCarriageReturns(std::string_view text) {
  std::size_t lineFeeds = 0;
  std::size_t carriageReturns = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r') ++carriageReturns;
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) ++lineFeeds;
  }
  return lineFeeds > carriageReturns;
}

}  // namespace

bool InputFile::ReadBlock() {
  const std::uint64_t fileOffset = FileOffsetOfPosition();
  // The buffer is no copy of anything while the read is under way; a read that fails leaves it
  // empty.
  bufferOffset_ = position_;
  bufferLength_ = 0;
  blockFileOffset_ = fileOffset;
  positionFileOffset_ = fileOffset;
  if (characterStarts_) characterStarts_[0] = 0;
  bufferLength_ = characterStarts_ ? DecodeBytes(fileOffset) : ReadBytes(fileOffset);
  if (bufferLength_ == 0) moreData_ = false;
  if (!lineEndsKnown_ && position_ == 0) {
    const std::string_view start(buffer_.get(), std::min(bufferLength_, kLineEndSample));
    lineFeedEnds_ = LineFeedsOutnumberCarriageReturns(start.substr(0, start.find(kCtrlZ)));
    lineEndsKnown_ = true;
  }
  return bufferLength_ > 0;
}

// The first block holds at least the sample that tells the line ends, however short the reads
// the file system makes, so the file is read the same way on every disk.
std::size_t InputFile::ReadBytes(std::uint64_t fileOffset) {
  const bool sampling = !lineEndsKnown_ && position_ == 0;
  std::size_t length = 0;
  for (;;) {
    const std::size_t count = CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
      return fileSystem_.ReadAt(handle_, fileOffset + length,
                                std::span<char>(buffer_.get() + length, kFileBlockSize - length));
    });
    length += count;
    if (!sampling || count == 0 || length >= kLineEndSample) return length;
  }
}

// Decodes a whole block (or to the end of the file, or to a character that cannot be read), so the
// sample is in the first, and a character that a short read breaks off is read whole.
std::size_t InputFile::DecodeBytes(std::uint64_t fileOffset) {
  std::array<char, kEncodedPiece> piece;
  std::size_t held = 0;
  std::uint32_t pieceStart = 0;  // from fileOffset
  bool lastOfFile = false;
  std::size_t length = 0;
  while (length < kFileBlockSize) {
    if (!lastOfFile) {
      const std::size_t count = CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
        return fileSystem_.ReadAt(handle_, fileOffset + pieceStart + held,
                                  std::span<char>(piece).subspan(held));
      });
      lastOfFile = count == 0;
      held += count;
    }
    const DecodedText text = DecodeToCp437(
        encoding_, std::string_view(piece.data(), held), lastOfFile,
        std::span<char>(buffer_.get() + length, kFileBlockSize - length),
        std::span<std::uint32_t>(characterStarts_.get() + length, kFileBlockSize - length));
    for (std::size_t i = length; i < length + text.Characters; ++i) {
      characterStarts_[i] += pieceStart;
    }
    length += text.Characters;
    pieceStart += static_cast<std::uint32_t>(text.BytesUsed);
    held -= text.BytesUsed;
    std::copy_n(piece.data() + text.BytesUsed, held, piece.data());
    if (!text.Fault.empty()) {
      // The block ends before the character; the read that needs it fails.
      if (length == 0) {
        Raise(ErrorNumber::TypeMismatch,
              HostDetail{fileSystem_.HostPathOfOpenFile(handle_),
                         std::string(OperationWords(FileOperation::Read)),
                         "line " + std::to_string(linesTaken_ + 1) + ": " + text.Fault});
      }
      break;
    }
    if (lastOfFile && held == 0) break;
  }
  characterStarts_[length] = pieceStart;
  return length;
}

TextEncoding InputFile::TakeByteOrderMark() {
  if (encoding_ != TextEncoding::Cp437 || lineEndsKnown_ || position_ != 0) return encoding_;
  std::array<char, kLongestByteOrderMark> start;
  std::size_t length = 0;
  while (length < start.size()) {
    const std::size_t count = CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
      return fileSystem_.ReadAt(handle_, length, std::span<char>(start).subspan(length));
    });
    if (count == 0) break;
    length += count;
  }
  const ByteOrderMark mark = FindByteOrderMark(std::string_view(start.data(), length));
  if (mark.Encoding == TextEncoding::Cp437) return mark.Encoding;
  encoding_ = mark.Encoding;
  characterStarts_ = std::make_unique<std::uint32_t[]>(kFileBlockSize + 1);
  blockFileOffset_ = mark.Length;
  positionFileOffset_ = mark.Length;
  lineStart_ = mark.Length;
  ownLineCopy_ = false;
  return encoding_;
}

void InputFile::NoteLineFeed() {
  if (position_ < lineFeedsNotedTo_) return;
  lineFeedsNotedTo_ = position_ + 1;
  if (lineFeeds_.Count++ == 0) {
    lineFeeds_.FirstLine = linesTaken_ + 1;
    lineFeeds_.FirstOffset = lineStart_;
  }
}

std::size_t InputFile::ReadRemainder(std::span<char> into) {
  return CallFileSystem(FileOperation::Read, fileSystem_, handle_, [&] {
    return fileSystem_.ReadAt(handle_, FileOffsetOfPosition() + remainderTaken_, into);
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
