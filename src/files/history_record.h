#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/counters.h"
#include "files/run_results.h"

namespace tolvarek {

// One completed run in the history file, one line of its CSV: the stored date it started from,
// the date it stored, the text after "From " in its bulletins, its ten counts and its log
// handling. Texts are UTF-8, as the file holds them.
struct HistoryRecord {
  std::string DateRead;
  std::string DateStored;
  std::string From;
  // In the order of kCounters.
  std::array<std::int64_t, kCounters.size()> Counts{};
  std::int16_t LogHandling = 0;
  friend bool operator==(const HistoryRecord&, const HistoryRecord&) = default;
};

// The record of a run. Each code page 437 byte of its texts becomes the glyph that the board's
// screen shows for it, control codes too (01 a face, 0A a ◙), so that no field holds a line end
// and every record is one line.
HistoryRecord HistoryRecordOf(const RunResults& results);

// The first line of the file, naming the columns, with its CR LF.
const std::string& HistoryHeaderLine();

// The record's line, with its CR LF.
std::string HistoryLineOf(const HistoryRecord& record);

// The record of a line given without its line end. A line of another number of fields, or one
// whose counts or log handling are no whole numbers in their range, throws HistoryDamage.
HistoryRecord HistoryRecordOfLine(std::string_view line);

}  // namespace tolvarek
