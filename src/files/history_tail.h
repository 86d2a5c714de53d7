#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/history_record.h"

namespace tolvarek {

// A history file is read at its two ends only, whatever its length: the header line at its start
// and as much of its end as the records wanted take.

// The length of the header line, from the file's first bytes: as many as the header line has, or
// the whole file when it is shorter. 0 for a file that holds nothing but the start of the header
// line, all that a power failure left of the first record's write. Any other start throws
// HistoryDamage.
std::size_t HistoryHeaderLength(std::string_view start);

// The length of the whole lines at the start of the bytes: what follows the last line end is a
// line that a power failure cut short.
std::size_t WholeLinesLength(std::string_view bytes);

// The records of the whole lines in bytes read from a history file at `offset`, oldest first.
// Unless `atLineStart`, the bytes begin inside a line, which is dropped up to its line end; what
// follows the last line end is left out. A line ends at LF, a CR before it being part of the line
// end. A line that is no record throws HistoryDamage naming its byte offset in the file.
std::vector<HistoryRecord> RecordsOfHistoryTail(std::string_view tail, std::uint64_t offset,
                                                bool atLineStart);

}  // namespace tolvarek
