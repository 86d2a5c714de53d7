#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/run_context.h"
#include "platform/dos_file_system.h"

namespace tolvarek {

// Moves the caller log into CALLBACK.LOG in the same work directory. When copying it line by line
// would give its bytes as they stand (logAsItStands: its facts as the tally saw it so, and it is
// unchanged since), it is renamed over CALLBACK.LOG and the directory committed: nothing is
// copied. Otherwise, and whenever the rename would treat the files otherwise than the copy (a
// read-only archive or log, a symbolic link, a log with further names, a rename refused), it is
// copied line by line, whatever stands after a Ctrl-Z appended unchanged, into a replacement of
// the archive (beside a linked archive's target, so that the link stays), the archive committed
// to stable storage, and only then the log deleted and that committed. An archive with further
// names is replaced as a new file either way, so that they keep the last period. A failure at any
// step before the deletion or the rename leaves the log and the last archive as they were. The
// moved or copied archive keeps the old one's mode, owner and group. A log that is a symbolic
// link loses the link, not the file it points to: the messages say so.
// Whether renaming the log over the archive leaves exactly what copying it would, when the copy
// would give the log's bytes as they stand: a writable normal file that is no symbolic link, the
// only name of its file, over nothing or a writable normal file that is no symbolic link (which
// may have other names: they keep the last period either way).
bool RenameLeavesWhatTheCopyWould(const DosFileFacts& log,
                                  const std::optional<DosFileFacts>& archive);

// The log's own statements go to the run's runner; the archive's to archiveRunner, for which a
// missing file or path is not a missing log.
void ArchiveCallerLog(const RunContext& run, StatementRunner& archiveRunner,
                      std::string_view logPath, const std::optional<DosFileFacts>& logAsItStands);

}  // namespace tolvarek
