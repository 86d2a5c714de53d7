#pragma once

#include <string>
#include <string_view>

#include "textio/file_table.h"
#include "textio/printer.h"
#include "textio/retry_unit.h"

namespace tolvarek {

// Moves the caller log into CALLBACK.LOG in the same work directory: the log is copied line by
// line, then whatever stands after a Ctrl-Z is appended unchanged, the archive is committed to
// stable storage, and only then is the log deleted. A failure at any step before the deletion
// leaves the log as it was.
void ArchiveCallerLog(FileTable& files, Printer& printer, StatementRunner& runner,
                      std::string_view workDir, std::string_view logPath,
                      std::string& archivePath);

}  // namespace tolvarek
