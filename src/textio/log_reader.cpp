#include "textio/log_reader.h"

#include "textio/buffered_lines.h"
#include "textio/input_file.h"
#include "textio/print_column.h"

namespace tolvarek {

LogReader::LogReader(FileTable& files, StatementRunner& runner, FileNumber log,
                     const LogReadSites& sites)
    : files_(files), runner_(runner), log_(log), sites_(sites) {}

LogLines LogReader::Next() {
  InputFile& input = files_.InputOf(log_);
  const std::size_t count = BufferedLines(input).Take(lines_);
  if (count > 0) {
    const std::string_view last = lines_[count - 1];
    const auto length = static_cast<std::size_t>(last.data() + last.size() + 2 - lines_[0].data());
    return {std::span(lines_).first(count), std::string_view(lines_[0].data(), length)};
  }
  bool atEnd = false;
  runner_.Run(sites_.AtEnd, [&] { atEnd = files_.AtEndOfFile(log_); });
  if (atEnd) return {};
  runner_.Run(sites_.ReadLine, [&] { files_.ReadLine(log_, line_); });
  lines_[0] = line_;
  return {std::span(lines_).first(1), {}};
}

std::int64_t LogReader::CountLines() {
  std::int64_t count = 0;
  for (;;) {
    count += static_cast<std::int64_t>(BufferedLines(files_.InputOf(log_)).TakeAll().Count);
    bool atEnd = false;
    runner_.Run(sites_.AtEnd, [&] { atEnd = files_.AtEndOfFile(log_); });
    if (atEnd) return count;
    runner_.Run(sites_.ReadLine, [&] { files_.ReadLine(log_, line_); });
    ++count;
  }
}

bool LogReader::ReadsAreOwnLineCopy() const {
  const InputFile& input = files_.InputOf(log_);
  return input.AtEnd() && input.OwnLineCopy();
}

void LogReader::CopyRemainder(FileNumber to) {
  InputFile& input = files_.InputOf(log_);
  // Half a block, so a piece always fits the output buffer whole.
  std::array<char, kFileBlockSize / 2> piece;
  for (;;) {
    const std::size_t count = input.ReadRemainder(piece);
    if (count == 0) return;
    const std::string_view bytes(piece.data(), count);
    files_.WriteStatement(to, bytes,
                          static_cast<std::uint8_t>(ColumnAfter(files_.OutputColumn(to), bytes)));
    input.TakeRemainder(count);
  }
}

}  // namespace tolvarek
