#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/vector/special_bytes.h"
#include "platform/dos_file_system.h"
#include "textio/declared_encoding.h"
#include "textio/file_buffer.h"

namespace tolvarek {

// What Peek gives at the end of a file.
inline constexpr int kEndOfFile = -1;

// How much of a file's start tells whether its lines end in LF alone: a fixed figure, whatever the
// size of the buffer.
inline constexpr std::size_t kLineEndSample = 64 * 1024;
static_assert(kFileBlockSize >= kLineEndSample);

// Where an input file stands, so that a read that failed can be undone exactly.
struct InputMark {
  // In the file's text, and in its bytes: they differ in a file of a declared encoding.
  std::uint64_t Offset = 0;
  std::uint64_t FileOffset = 0;
  bool MoreData = true;
  std::uint64_t LinesTaken = 0;
  std::uint64_t LineStart = 0;
  bool AfterCarriageReturn = false;
};

// The LFs that follow no CR, in a file whose lines end in CR LF: a line that ends in LF alone (or
// in LF CR) runs on into the next by the line rules. Each is the end of a line as the file's
// writer meant it.
struct LineFeedsInLines {
  std::uint64_t Count = 0;
  // The line that holds the first of them, as the reads count lines (from 1), and the byte
  // offset where it starts.
  std::uint64_t FirstLine = 0;
  std::uint64_t FirstOffset = 0;
};

// How a file's lines ended, once it has been read: with LF alone (the majority of its sample),
// or as on DOS, with the LFs noted that ended no line.
struct FileLineEnds {
  bool LineFeedEnds = false;
  LineFeedsInLines LineFeeds;
};

// An open input file: one block of it in a buffer, the position of the next byte, and whether
// data remains, which is cleared for good at the physical end or at the first Ctrl-Z. Blocks are
// read at explicit offsets and the buffer is only a copy of what lies there, so putting the
// position back (Restore) undoes any read, also one that a failed block read broke off.
//
// A file in whose first kLineEndSample bytes (up to a Ctrl-Z) the LFs that follow no CR outnumber
// the CRs ends its lines in LF, as Unix tools write text, even where a DOS program has added lines
// that end in CR LF: Peek then shows such an LF as the CR that ends a line on DOS, so every reader
// reads it by the same rules; an LF right after a CR stays an LF, the CR LF one line end as on
// DOS, and any other CR ends a line as on DOS.
//
// A file whose byte-order mark was taken (TakeByteOrderMark) is read as the code page 437 text of
// its encoding, a byte for each character: the block is decoded as it is read, and where each of
// its characters starts in the file is kept, so that the reads take text and the messages give
// offsets in the file. A character that cannot be read (not in code page 437, or bytes that are
// not of the encoding) ends the block before it, and the read that needs it fails with error 13,
// naming it and its line.
class InputFile {
 public:
  InputFile(DosFileSystem& fileSystem, DosHandle handle);

  // The next byte (0 to 255) without taking it, or kEndOfFile at the physical end or a Ctrl-Z.
  int Peek();
  // The bytes buffered from the position on, reading the next block when none are left; empty at
  // the end of the file. A Ctrl-Z among them is the caller's to stop at (Peek then sees it).
  std::string_view Buffered();
  // The bytes already in the buffer from the position on, reading nothing: empty when the buffer
  // is used up and at the end of the file. A Ctrl-Z among them is the caller's to stop at.
  std::string_view InBuffer() const;
  // Takes bytes that Peek, Buffered or InBuffer showed. An LF taken alone that follows no CR, in
  // a file whose lines end in CR LF, is noted (see LineFeedsNoted); the readers take LFs alone,
  // as Peek shows them, and more bytes at once only where they hold none but of CR LF.
  void Advance(std::size_t count = 1);
  // Takes the next byte if it is c.
  bool TakeIf(char c);

  // Whether the reads have met the end (the physical end or a Ctrl-Z).
  bool AtEnd() const { return !moreData_; }
  // Whether each read so far took a line and its CR LF exactly as a print of the line gives them
  // back; a read that dropped or changed a byte (or read fields) says so.
  bool OwnLineCopy() const { return ownLineCopy_; }
  void LoseOwnLineCopy() { ownLineCopy_ = false; }
  // How many lines the reads have taken so far: the number of the line being read, less one.
  std::uint64_t LinesTaken() const { return linesTaken_; }
  // The reads have taken the end of a line, or of `count` lines, and stand at the next.
  void TakeLines(std::uint64_t count) {
    linesTaken_ += count;
    lineStart_ = FileOffsetOfPosition();
  }

  // Reads the byte-order mark at the start of the file, if there is one, and takes it: from then
  // on the file's text is read in the encoding it declares (see above). Only before the first
  // read; the encoding, Cp437 when there is no mark.
  TextEncoding TakeByteOrderMark();

  // Whether the lines end in LF alone (see above); known once the first block is read.
  bool LineFeedEnds() const { return lineFeedEnds_; }
  // The LFs that follow no CR in what the reads have taken, each once, however often it was read.
  const LineFeedsInLines& LineFeedsNoted() const { return lineFeeds_; }
  FileLineEnds LineEndsRead() const { return {lineFeedEnds_, lineFeeds_}; }

  InputMark Mark() const {
    return {position_,  FileOffsetOfPosition(), moreData_, linesTaken_,
            lineStart_, afterCarriageReturn_};
  }
  void Restore(const InputMark& mark) {
    position_ = mark.Offset;
    positionFileOffset_ = mark.FileOffset;
    moreData_ = mark.MoreData;
    linesTaken_ = mark.LinesTaken;
    lineStart_ = mark.LineStart;
    afterCarriageReturn_ = mark.AfterCarriageReturn;
  }

  // The next piece of what lies after the end of the reads (a Ctrl-Z, once they stopped at one,
  // and everything after it to the physical end), read directly from the file system: up to
  // into.size() bytes after those already taken with TakeRemainder; 0 when none are left. The
  // position stays, so the file is still at its end for the reads.
  std::size_t ReadRemainder(std::span<char> into);
  void TakeRemainder(std::size_t count) { remainderTaken_ += count; }

  DosHandle Handle() const { return handle_; }
  // Where the file lies on the host, for messages.
  std::string HostPath() const { return fileSystem_.HostPathOfOpenFile(handle_); }

 private:
  // Whether a byte at the position is in the buffer, reading its block when it is not; false at
  // the physical end.
  bool HasBuffered();
  bool ReadBlock();
  // Fills the buffer from the file's bytes at `fileOffset`: as they stand, or decoded. The length.
  std::size_t ReadBytes(std::uint64_t fileOffset);
  std::size_t DecodeBytes(std::uint64_t fileOffset);
  // Where the position lies in the buffer, once HasBuffered() said it lies there.
  std::size_t BufferIndex() const { return static_cast<std::size_t>(position_ - bufferOffset_); }
  // Where the character at the position starts in the file.
  std::uint64_t FileOffsetOfPosition() const;
  void NoteLineFeed();

  DosFileSystem& fileSystem_;
  DosHandle handle_;
  std::unique_ptr<char[]> buffer_;
  std::uint64_t bufferOffset_ = 0;
  std::size_t bufferLength_ = 0;
  std::uint64_t position_ = 0;
  bool moreData_ = true;
  bool lineEndsKnown_ = false;
  bool lineFeedEnds_ = false;
  // The byte taken last was a CR.
  bool afterCarriageReturn_ = false;
  bool ownLineCopy_ = true;
  // A file of a declared encoding: where the buffer's block starts in the file, where each of its
  // characters starts there (from the block's start, one more for the block's end), and where the
  // position stands in the file when a restore put it outside the block.
  TextEncoding encoding_ = TextEncoding::Cp437;
  std::uint64_t blockFileOffset_ = 0;
  std::unique_ptr<std::uint32_t[]> characterStarts_;
  std::uint64_t positionFileOffset_ = 0;
  LineFeedsInLines lineFeeds_;
  // The position after the last LF noted, so that a read made again notes none twice.
  std::uint64_t lineFeedsNotedTo_ = 0;
  std::uint64_t remainderTaken_ = 0;
  std::uint64_t linesTaken_ = 0;
  std::uint64_t lineStart_ = 0;
};

// Characters read from a file join a text of at most kMaxTextLength characters; error 5 when the
// text would grow beyond it.
void AppendReadText(std::string& text, std::string_view more);
void AppendReadText(std::string& text, char c);

inline bool InputFile::HasBuffered() {
  if (!moreData_) return false;
  if (position_ >= bufferOffset_ && position_ - bufferOffset_ < bufferLength_) return true;
  return ReadBlock();
}

inline int InputFile::Peek() {
  if (!HasBuffered()) return kEndOfFile;
  const char c = buffer_[BufferIndex()];
  if (c == kCtrlZ) {
    moreData_ = false;
    return kEndOfFile;
  }
  if (c == '\n' && lineFeedEnds_ && !afterCarriageReturn_) return '\r';
  return static_cast<unsigned char>(c);
}

inline void InputFile::Advance(std::size_t count) {
  if (count > 0) {
    const char last = buffer_[BufferIndex() + count - 1];
    if (last == '\n' && count == 1 && !afterCarriageReturn_ && !lineFeedEnds_) NoteLineFeed();
    afterCarriageReturn_ = last == '\r';
  }
  position_ += count;
}

inline std::uint64_t InputFile::FileOffsetOfPosition() const {
  if (!characterStarts_) return position_;
  if (position_ < bufferOffset_ || position_ - bufferOffset_ > bufferLength_) {
    return positionFileOffset_;
  }
  return blockFileOffset_ + characterStarts_[BufferIndex()];
}

inline std::string_view InputFile::Buffered() {
  if (!HasBuffered()) return {};
  const std::size_t at = BufferIndex();
  return {buffer_.get() + at, bufferLength_ - at};
}

inline std::string_view InputFile::InBuffer() const {
  if (!moreData_ || position_ < bufferOffset_ || position_ - bufferOffset_ >= bufferLength_) {
    return {};
  }
  const std::size_t at = BufferIndex();
  return {buffer_.get() + at, bufferLength_ - at};
}

inline bool InputFile::TakeIf(char c) {
  if (Peek() != static_cast<unsigned char>(c)) return false;
  Advance();
  return true;
}

}  // namespace tolvarek
