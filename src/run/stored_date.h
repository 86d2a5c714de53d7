#pragma once

#include <string>
#include <vector>

#include "files/board_names.h"
#include "files/replacement.h"
#include "files/run_context.h"

namespace tolvarek {

// The first field of tolvarek.dte, the date of the last completed run, into the run's results:
// the date read, and the From text of the tally. A file with a byte-order mark is read in the
// encoding it declares, one with LF line ends with LF as the line end, which the observations
// say; the lines for standard error warn of lines that end in LF in a DOS file and of a field that
// is no date of the form MM-DD-YYYY (taken as it stands all the same).
void ReadStoredDate(const RunContext& run);
// The same again, once a board that leaves its log in place has read the log: the From text is
// the stored date whatever the log held, and nothing more is told.
void ReadStoredDateAgain(const RunContext& run);

// Today's date for the next run, as the 14 bytes "MM-DD-YYYY" CR LF that replace the date file
// whole: prepared (written as tolvarek.$$$ and committed) before the caller log is moved, so
// that nothing foreseeable can fail after the move, and stored (renamed over tolvarek.dte) once
// the log is moved. A run that ends in between leaves the old date whole. The date stored goes
// into the run's results.
class NewStoredDate {
 public:
  explicit NewStoredDate(const RunContext& run);
  void Prepare();
  void Store();

 private:
  void PrintDate(FileNumber file);

  RunContext run_;
  Replacement replacement_;
};

}  // namespace tolvarek
