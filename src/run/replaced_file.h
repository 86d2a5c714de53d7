#pragma once

#include <functional>
#include <string_view>

#include "textio/file_table.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// The statements that write a file which replaces another whole.
struct ReplacementSites {
  StatementSite Open, Commit, Close, Rename;
};

// Writes the file of that name anew without ever leaving it half written: write prints into a
// new file beside it (FileTable::OpenReplacement), which is committed, closed and only then
// renamed over it. A failure or a power cut before the rename leaves the old file as it was; a
// run that ends there gives the new file up and removes it.
void WriteReplacement(FileTable& files, StatementRunner& runner, std::string_view name,
                      const ReplacementSites& sites, const std::function<void(FileNumber)>& write);

}  // namespace tolvarek
