#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/file_table.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// A file written with LF line ends (a shell heredoc, a Linux editor) reads as one line on the
// board, and nothing on the console says why. Checked as a statement of its own right after the
// settings file or the caller log is opened: when its first block holds LFs and no CR, a warning
// for standard error names the file, what becomes of it, and the cure.
void WarnOfLineFeedsAlone(FileTable& files, StatementRunner& runner, const StatementSite& site,
                          FileNumber file, std::string_view misreading,
                          std::vector<std::string>& messages);

}  // namespace tolvarek
