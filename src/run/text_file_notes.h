#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/run_context.h"
#include "textio/declared_encoding.h"

namespace tolvarek {

// What reading the board's text files tells goes two ways: the run's lines for standard error,
// what the sysop must act on; its observations say how a file that is as its writer meant it was
// read (LF line ends, a byte-order mark), which a check of the board prints.

// Takes the byte-order mark of a settings or date file (Notepad's "UTF-8 with BOM", the UTF-16 of
// Windows PowerShell's `>`), as a statement of its own right after the file is opened: its text is
// read in the encoding the mark declares, and an observation names it. The encoding.
TextEncoding TakeByteOrderMark(const RunContext& run, const StatementSite& site, FileNumber file);

// What is told of a file's line ends once it has been read: that a file written with LF line
// ends (a shell heredoc, a Linux editor, and lines a DOS program added) was read with LF as the
// line end, an observation; that a DOS file holds lines ending in LF alone or in LF CR (added
// with echo >>), which the line rules read together with the line after them, so that what was
// read from it (`whatMayBeOff`, "the counts") may be off, a warning.
void TellOfLineEnds(const RunContext& run, const FileLineEnds& lineEnds,
                    const std::string& hostPath, std::string_view whatMayBeOff);
// The same of a file open in the table.
void TellOfLineEnds(const RunContext& run, FileNumber file, std::string_view whatMayBeOff);

}  // namespace tolvarek
