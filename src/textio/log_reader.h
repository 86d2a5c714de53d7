#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"
#include "textio/file_table.h"
#include "textio/input_file.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// The statements that read a log: its open, its end test, its line read and its close.
struct LogReadSites {
  StatementSite Open, AtEnd, ReadLine, Close;
};

// Lines taken from a log at once: the lines, and the bytes they lie in, each line followed by its
// CR LF, with at least kReadAhead readable bytes after them. Written back as they stand, the
// bytes are what printing each line gives.
struct LogLines {
  std::span<const std::string_view> Lines;
  std::string_view Bytes;
};

// The caller log read line by line as the line rules read it, at the speed of the buffer: the
// reader owns the log's input file. Most lines are taken as they lie in the input buffer (a run of
// plain lines, each ending in CR LF), which reads nothing and so cannot fail; every other line,
// and every end-of-file test, is a statement of its own run through the runner, and comes as a
// line in a buffer of the reader's own, followed by its CR LF: whoever takes lines takes them all
// one way.
class LogReader {
 public:
  // Lines taken from the buffer at once: a few pieces of its map.
  static constexpr std::size_t kLinesAtATime = 32;

  LogReader(DosFileSystem& fileSystem, StatementRunner& runner, const LogReadSites& sites);
  // Releases a log that is still open.
  ~LogReader();
  LogReader(const LogReader&) = delete;
  LogReader& operator=(const LogReader&) = delete;

  void Open(std::string_view name);
  void Close();

  // The next lines; none at the end of the log. They stay valid until the next call.
  LogLines Next();
  // Takes the lines to the end of the log, only counting them: how many.
  std::int64_t CountLines();
  // Once the end is reached: whether taking each line and writing it back with CR LF, then what
  // follows a Ctrl-Z unchanged, gives exactly the log's bytes.
  bool ReadsAreOwnLineCopy() const;
  // Appends to an output file what lies after the end of the reads: from the Ctrl-Z at which they
  // stopped to the physical end, unchanged (nothing when they reached the physical end). It goes
  // a piece at a time, and a copy that failed carries on where it stopped when it is made again,
  // so no byte is lost or doubled.
  void CopyRemainder(FileTable& files, FileNumber to);

  // What the file system keeps about the open log; nothing when it cannot tell.
  std::optional<DosFileFacts> Facts();
  FileLineEnds LineEndsRead() const { return input_->LineEndsRead(); }
  std::string HostPath() const { return input_->HostPath(); }

 private:
  bool AtEnd();
  // A line that a statement reads, into the reader's own buffer.
  LogLines ReadOneLine();

  DosFileSystem& fileSystem_;
  StatementRunner& runner_;
  LogReadSites sites_;
  std::optional<InputFile> input_;
  std::array<std::string_view, kLinesAtATime> lines_;
  std::string line_;
  std::string lineScratch_;
  // The line a statement read, its CR LF and kReadAhead bytes more.
  std::string lineBytes_;
};

}  // namespace tolvarek
