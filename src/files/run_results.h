#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/board_settings.h"
#include "files/counters.h"

namespace tolvarek {

// What a completed run found and did, for the files written from it for the sysop and for other
// programs (the history, the summary). Texts are code page 437, as the board holds them.
struct RunResults {
  std::string BoardName;
  std::string NodeNumber;
  // The stored date the run started from, as read from the date file.
  std::string DateRead;
  // Today's date as the run stored it, MM-DD-YYYY.
  std::string DateStored;
  // The counts, and in FromDate the text the bulletins printed after "From ".
  CallTally Tally;
  std::int16_t LogHandling = 0;
  // The DOS names of the files the run wrote, in the order it wrote them.
  std::vector<std::string> FilesWritten;
};

}  // namespace tolvarek
