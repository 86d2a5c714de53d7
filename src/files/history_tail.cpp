/*
 * Judges the two ends of a history file from bytes already read, without touching the file. The
 * start must agree with the header; the end is split at its LFs into records, leaving out a part
 * line at either side.
 */
#include "files/history_tail.h"

#include <string>

#include "files/history_damage.h"

namespace tolvarek {

namespace {

constexpr char kLineFeed = '\n';

std::string_view WithoutLineEnd(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::size_t HistoryHeaderLength(std::string_view start) {
  const std::string& header = HistoryHeaderLine();
  // A whole header, a part of it and an empty start all pass as prefixes; the length below tells
  // the whole one from the others.
  if (!header.starts_with(start))
    throw HistoryDamage("its first line is not \"" + header.substr(0, header.size() - 2) +
                        "\", the header of a history");
  return start.size() == header.size() ? header.size() : 0;
}

std::size_t WholeLinesLength(std::string_view bytes) {
  // For "a\r\nb\r" the last LF is at 2, so 3 bytes are whole.
  const std::size_t lastLineFeed = bytes.rfind(kLineFeed);
  return lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
}

std::vector<HistoryRecord> RecordsOfHistoryTail(std::string_view tail, std::uint64_t offset,
                                                bool atLineStart) {
  std::vector<HistoryRecord> records;
  std::size_t begin = 0;
  if (!atLineStart) {
    const std::size_t firstLineFeed = tail.find(kLineFeed);
    // No LF at all means the bytes lie within one line.
    if (firstLineFeed == std::string_view::npos) return records;
    begin = firstLineFeed + 1;
  }
  for (;;) {
    const std::size_t end = tail.find(kLineFeed, begin);
    if (end == std::string_view::npos) return records;
    try {
      records.push_back(HistoryRecordOfLine(WithoutLineEnd(tail.substr(begin, end - begin))));
    } catch (const HistoryDamage& damage) {
      throw HistoryDamage("the line at byte offset " + std::to_string(offset + begin) + ": " +
                          damage.Description());
    }
    begin = end + 1;
  }
}

}  // namespace tolvarek
