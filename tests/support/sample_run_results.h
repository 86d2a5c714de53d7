#pragma once

#include "files/run_results.h"

namespace tolvarek {

// The results of a run of the sample board on 03-08-1992, whose log began on 03-01-92.
inline RunResults SampleRunResults() {
  RunResults run;
  run.BoardName = "Harbour Lights";
  run.NodeNumber = "1";
  run.DateRead = "03-01-1992";
  run.DateStored = "03-08-1992";
  run.Tally = {12, 3, 7, 1, 0, 5, 4, 2, 6, 1, "03-01-92"};
  run.FilesWritten = {"C:\\BULLETIN\\CALLINFO.CLR", "C:\\BULLETIN\\CALLINFO.BBS",
                      "C:\\WORK\\CALLBACK.LOG", "C:\\TOLVAREK.DTE"};
  return run;
}

}  // namespace tolvarek
