#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// The statements that read a log: its end test and its line read.
struct LogReadSites {
  StatementSite AtEnd, ReadLine;
};

// Lines taken from a log at once.
struct LogLines {
  std::span<const std::string_view> Lines;
  // The lines and their CR LFs as they lie in the input buffer, with at least kReadAhead
  // readable bytes after them; empty for a line that a statement read into a text of its own.
  std::string_view Bytes;
};

// The caller log read line by line as the line rules read it, at the speed of the buffer: most
// lines are taken as they lie in the input buffer (a run of plain lines, each ending in CR LF),
// which reads nothing and so cannot fail; every other line, and every end-of-file test, is a
// statement of its own run through the runner.
class LogReader {
 public:
  // Lines taken from the buffer at once: a few pieces of its map.
  static constexpr std::size_t kLinesAtATime = 32;

  LogReader(FileTable& files, StatementRunner& runner, FileNumber log, const LogReadSites& sites);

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
  void CopyRemainder(FileNumber to);

 private:
  FileTable& files_;
  StatementRunner& runner_;
  FileNumber log_;
  LogReadSites sites_;
  std::array<std::string_view, kLinesAtATime> lines_;
  std::string line_;
};

}  // namespace tolvarek
