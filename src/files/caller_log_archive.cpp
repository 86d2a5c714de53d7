#include "files/caller_log_archive.h"

#include <string>
#include <vector>

#include "files/board_names.h"
#include "files/replacement.h"
#include "textio/error_number.h"
#include "textio/log_reader.h"
#include "textio/named_files.h"
#include "textio/replacement_messages.h"

namespace tolvarek {

namespace {
constexpr LogReadSites kLogSites{{"ArchiveCallerLog.OpenLog", kEndOfRunLine},
                                 {"ArchiveCallerLog.AtEnd", kEndOfRunLine},
                                 {"ArchiveCallerLog.ReadLine", kEndOfRunLine},
                                 {"ArchiveCallerLog.CloseLog", kEndOfRunLine}};
constexpr StatementSite kFormArchivePath{"ArchiveCallerLog.ArchivePath", kEndOfRunLine};
constexpr StatementSite kOpenArchive{"ArchiveCallerLog.OpenArchive", kEndOfRunLine};
constexpr StatementSite kCopyLine{"ArchiveCallerLog.CopyLine", kEndOfRunLine};
constexpr StatementSite kCopyAfterEndMark{"ArchiveCallerLog.CopyAfterEndMark", kEndOfRunLine};
constexpr StatementSite kCommitArchive{"ArchiveCallerLog.CommitArchive", kEndOfRunLine};
constexpr StatementSite kCloseArchive{"ArchiveCallerLog.CloseArchive", kEndOfRunLine};
constexpr StatementSite kDeleteLog{"ArchiveCallerLog.DeleteLog", kEndOfRunLine};
constexpr StatementSite kCommitDeletion{"ArchiveCallerLog.CommitDeletion", kEndOfRunLine};
constexpr StatementSite kCommitMove{"ArchiveCallerLog.CommitMove", kEndOfRunLine};
constexpr StatementSite kCommitCopy{"ArchiveCallerLog.CommitCopy", kEndOfRunLine};
constexpr ReplacementSites kArchiveSites{kOpenArchive,
                                         kCommitArchive,
                                         kCloseArchive,
                                         {"ArchiveCallerLog.ReplaceArchive", kEndOfRunLine}};

bool Unchanged(const DosFileFacts& before, const DosFileFacts& now) {
  return before.Identity == now.Identity && before.Size == now.Size &&
         before.LastWritten == now.LastWritten;
}

// A file that a rename may take away or replace and leave what the copy would leave: a writable
// normal file that is no symbolic link (the copy replaces a link's target, so that the link
// stays).
bool WritableOwnFile(const DosFileFacts& file) {
  return file.Kind == DosEntryKind::NormalFile && !file.ReadOnly && !file.ThroughLink;
}

// Whether renaming the open log over the archive leaves exactly what the copy would.
bool LogMayMove(DosFileSystem& fileSystem, LogReader& log, std::string_view logPath,
                std::string_view archivePath, const std::optional<DosFileFacts>& logAsItStands) {
  if (!logAsItStands) return false;
  try {
    const std::optional<DosFileFacts> opened = log.Facts();
    const std::optional<DosFileFacts> named = FactsOfFile(fileSystem, logPath);
    const std::optional<DosFileFacts> archive = FactsOfFile(fileSystem, archivePath);
    return opened && Unchanged(*logAsItStands, *opened) && named &&
           named->Identity == opened->Identity && RenameLeavesWhatTheCopyWould(*named, archive);
  } catch (const ErrorCondition&) {
    return false;  // what cannot be told is left to the copy
  }
}

// The moved log takes the old archive's mode, owner and group.
bool RenamedLog(const RunContext& run, std::string_view logPath, std::string_view archivePath) {
  try {
    const std::string notKept = run.Files.RenameFile(logPath, archivePath);
    if (!notKept.empty())
      run.ErrorLines.push_back(
          NotKeptMessage(HostPathOfName(run.Files.FileSystem(), archivePath), notKept));
    return true;
  } catch (const ErrorCondition&) {
    return false;
  }
}

// The copy is a replacement of the archive, so a copy that fails leaves the last archive whole;
// the archive's own statements go to the archive's runner, for which a missing file is not the
// log.
void CopyLog(const RunContext& run, StatementRunner& archiveRunner, LogReader& log,
             std::string_view archivePath) {
  const auto copy = [&](FileNumber archive) {
    // A run of lines is a print statement of its own: each line's bytes and its CR LF.
    for (LogLines lines = log.Next(); !lines.Lines.empty(); lines = log.Next())
      run.Runner.Run(kCopyLine, [&] { run.Files.WriteStatement(archive, lines.Bytes, 0); });
    run.Runner.Run(kCopyAfterEndMark, [&] { log.CopyRemainder(run.Files, archive); });
    log.Close();
  };
  const RunContext archiveRun = run.WithRunner(archiveRunner);
  Replacement archive(archiveRun, archivePath, kArchiveSites, WritingInPlace::Refused);
  archive.Prepare(copy);
  archive.Finish(copy);
  // The copy's name is on disk before the log's deletion can be.
  archiveRunner.Run(kCommitCopy, [&] { CommitDirectoryOf(run.Files.FileSystem(), archivePath); });
}

bool IsSymbolicLink(DosFileSystem& fileSystem, std::string_view name) {
  try {
    const std::optional<DosFileFacts> facts = FactsOfFile(fileSystem, name);
    return facts && facts->ThroughLink;
  } catch (const ErrorCondition&) {
    return false;  // the deletion will tell
  }
}

// The next run finds no log, and a new link to the same file would count its calls again.
std::string RemovedLinkMessage(std::string_view hostPath) {
  return std::string(hostPath) +
         ": the caller log was a symbolic link; moving it removed the link, not the file it "
         "points to, which still holds the calls just counted (link the work directory instead)";
}

}  // namespace

bool RenameLeavesWhatTheCopyWould(const DosFileFacts& log,
                                  const std::optional<DosFileFacts>& archive) {
  return WritableOwnFile(log) && log.Links == 1 && (!archive || WritableOwnFile(*archive));
}

void ArchiveCallerLog(const RunContext& run, StatementRunner& archiveRunner,
                      std::string_view logPath, const std::optional<DosFileFacts>& logAsItStands) {
  DosFileSystem& fileSystem = run.Files.FileSystem();
  LogReader log(fileSystem, run.Runner, kLogSites);
  log.Open(logPath);
  std::string archivePath;
  run.Runner.Run(kFormArchivePath, [&] { archivePath = ArchivePathOf(run.Config.WorkDir); });

  if (LogMayMove(fileSystem, log, logPath, archivePath, logAsItStands)) {
    log.Close();
    if (RenamedLog(run, logPath, archivePath)) {
      run.Runner.Run(kCommitMove, [&] { CommitDirectoryOf(fileSystem, archivePath); });
      run.Results.FilesWritten.push_back(archivePath);
      return;
    }
    log.Open(logPath);
  }
  CopyLog(run, archiveRunner, log, archivePath);
  const bool logIsALink = IsSymbolicLink(fileSystem, logPath);
  const std::string logHostPath = HostPathOfName(fileSystem, logPath);
  run.Runner.Run(kDeleteLog, [&] { run.Files.DeleteFiles(logPath); });
  run.Runner.Run(kCommitDeletion, [&] { CommitDirectoryOf(fileSystem, logPath); });
  if (logIsALink) run.ErrorLines.push_back(RemovedLinkMessage(logHostPath));
  run.Results.FilesWritten.push_back(archivePath);
}

}  // namespace tolvarek
