#pragma once

#include <string>
#include <vector>

#include "textio/file_table.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// What the sysop is told of a settings or date file saved by an editor that starts it with a
// UTF-8 byte-order mark (Notepad's "UTF-8 with BOM"): the mark is skipped, as a statement of its
// own right after the file is opened, and a line names the file.
void SkipByteOrderMark(FileTable& files, StatementRunner& runner, const StatementSite& site,
                       FileNumber file, std::vector<std::string>& messages);

// What the sysop is told of a file's line ends once it has been read: that a file written with LF
// line ends (a shell heredoc, a Linux editor) was read with LF as the line end; that a DOS file
// holds lines ending in LF alone or in LF CR (added with echo >>), which the line rules read
// together with the line after them, so that counts may be off.
void TellOfLineEnds(const FileTable& files, FileNumber file, std::vector<std::string>& messages);

}  // namespace tolvarek
