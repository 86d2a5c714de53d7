#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_system.h"
#include "textio/statement_runner.h"

namespace tolvarek {

// One program at a time on a board: a second run would take the first one's scratch files for
// leftovers and lose the period between them. The lock is TOLVAREK.LCK in the work folder, the
// one file every board whose settings reach that folder reaches too, through whatever links; it
// is created empty when it is missing and is never read, written or removed.
//
// Takes the lock, held until the program ends. When another program holds it, the program ends
// at once with 70, "Permission denied" (the DOS answer to a lock violation), and one line in the
// messages, having touched nothing. A work folder that cannot hold the lock file (a read-only one,
// which a board that leaves its log in place may keep), or a file system that keeps no locks,
// costs the lock, with one line to say so.
// A work folder that is missing, or whose name the check refuses, is left to the steps that read
// the caller log there, which end the run on it. A failure of the drive goes through the runner.
void LockTheBoard(DosFileSystem& fileSystem, StatementRunner& runner, std::string_view workDir,
                  std::vector<std::string>& messages);

}  // namespace tolvarek
