/*
 * Runs the look at an open file's line ends through the runner, and adds one line to messages only
 * when they are LF alone.
 */
#include "run/line_end_warning.h"

namespace tolvarek {

void WarnOfLineFeedsAlone(FileTable& files, StatementRunner& runner, const StatementSite& site,
                          FileNumber file, std::string_view misreading,
                          std::vector<std::string>& messages) {
  bool lineFeedsAlone = false;
  runner.Run(site, [&] { lineFeedsAlone = files.EndsLinesInLineFeedsAlone(file); });
  if (!lineFeedsAlone) return;
  const std::string path = files.HostPathOf(file);
  // misreading must read on as a clause between "so" and the semicolon.
  messages.push_back(path + ": warning: its lines end in LF without CR, so " +
                     std::string(misreading) + "; give it DOS line ends (unix2dos " + path + ")");
}

}  // namespace tolvarek
