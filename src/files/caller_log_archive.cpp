#include "files/caller_log_archive.h"

#include <string>
#include <vector>

#include "files/replacement.h"
#include "textio/error_number.h"
#include "textio/log_reader.h"
#include "textio/replacement_messages.h"
#include "textio/text.h"

namespace tolvarek {

namespace {
constexpr StatementSite kOpenLog{"ArchiveCallerLog.OpenLog", kEndOfRunLine};
constexpr StatementSite kFormArchivePath{"ArchiveCallerLog.ArchivePath", kEndOfRunLine};
constexpr StatementSite kOpenArchive{"ArchiveCallerLog.OpenArchive", kEndOfRunLine};
constexpr StatementSite kAtEndOfLog{"ArchiveCallerLog.AtEnd", kEndOfRunLine};
constexpr StatementSite kReadLine{"ArchiveCallerLog.ReadLine", kEndOfRunLine};
constexpr StatementSite kCopyLine{"ArchiveCallerLog.CopyLine", kEndOfRunLine};
constexpr StatementSite kCopyAfterEndMark{"ArchiveCallerLog.CopyAfterEndMark", kEndOfRunLine};
constexpr StatementSite kCloseLog{"ArchiveCallerLog.CloseLog", kEndOfRunLine};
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
// stays). The log must be the only name of its file, which the copy would leave whole under its
// other names; the archive may have others, which keep the last period either way.
bool WritableOwnFile(const DosFileFacts& file) {
  return file.Kind == DosEntryKind::NormalFile && !file.ReadOnly && !file.ThroughLink;
}

// Whether renaming the open log over the archive leaves exactly what the copy would.
bool LogMayMove(FileTable& files, FileNumber log, std::string_view logPath,
                std::string_view archivePath, const std::optional<DosFileFacts>& logAsItStands) {
  if (!logAsItStands) return false;
  try {
    const DosFileFacts opened = files.FactsOfOpenFile(log);
    const std::optional<DosFileFacts> named = files.FactsOfFile(logPath);
    const std::optional<DosFileFacts> archive = files.FactsOfFile(archivePath);
    return Unchanged(*logAsItStands, opened) && named && named->Identity == opened.Identity &&
           WritableOwnFile(*named) && named->Links == 1 && (!archive || WritableOwnFile(*archive));
  } catch (const ErrorCondition&) {
    return false;  // what cannot be told is left to the copy
  }
}

// The moved log takes the old archive's mode, owner and group.
bool RenamedLog(FileTable& files, std::string_view logPath, std::string_view archivePath,
                std::vector<std::string>& messages) {
  try {
    const std::string notKept = files.RenameFile(logPath, archivePath);
    if (!notKept.empty())
      messages.push_back(NotKeptMessage(files.HostPathOfName(archivePath), notKept));
    return true;
  } catch (const ErrorCondition&) {
    return false;
  }
}

// The copy is a replacement of the archive, so a copy that fails leaves the last archive whole;
// the archive's own statements go to archiveRunner, for which a missing file is not the log.
void CopyLog(FileTable& files, Printer& printer, const ArchiveRunners& runners, FileNumber log,
             std::string_view archivePath, std::vector<std::string>& messages) {
  StatementRunner& runner = runners.Log;
  const auto copy = [&](FileNumber archive) {
    LogReader reader(files, runner, log, {kAtEndOfLog, kReadLine});
    for (LogLines lines = reader.Next(); !lines.Lines.empty(); lines = reader.Next()) {
      // A run of plain lines is its own print statements: each line's bytes and their CR LF.
      runner.Run(kCopyLine, [&] {
        if (lines.Bytes.empty()) {
          printer.SelectOutput(archive).PrintText(lines.Lines.front(), Separator::EndOfStatement);
        } else {
          files.WriteStatement(archive, lines.Bytes, 0);
        }
      });
    }
    runner.Run(kCopyAfterEndMark, [&] { reader.CopyRemainder(archive); });
    runner.Run(kCloseLog, [&] { files.CloseFile(log); });
  };
  Replacement archive(files, runners.Archive, archivePath, kArchiveSites, messages,
                      WritingInPlace::Refused);
  archive.Prepare(copy);
  archive.Finish(copy);
  // The copy's name is on disk before the log's deletion can be.
  runners.Archive.Run(kCommitCopy, [&] { files.CommitDirectoryOf(archivePath); });
}

bool IsSymbolicLink(FileTable& files, std::string_view name) {
  try {
    const std::optional<DosFileFacts> facts = files.FactsOfFile(name);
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

void ArchiveCallerLog(FileTable& files, Printer& printer, const ArchiveRunners& runners,
                      std::string_view workDir, std::string_view logPath,
                      const std::optional<DosFileFacts>& logAsItStands, std::string& archivePath,
                      std::vector<std::string>& messages) {
  StatementRunner& runner = runners.Log;
  const FileNumber log = files.NextFreeFileNumber();
  runner.Run(kOpenLog, [&] { files.OpenFile(logPath, log, FileMode::Input); });
  runner.Run(kFormArchivePath,
             [&] { archivePath = JoinText(JoinText(workDir, "\\"), "CALLBACK.LOG"); });

  if (LogMayMove(files, log, logPath, archivePath, logAsItStands)) {
    runner.Run(kCloseLog, [&] { files.CloseFile(log); });
    if (RenamedLog(files, logPath, archivePath, messages)) {
      runner.Run(kCommitMove, [&] { files.CommitDirectoryOf(archivePath); });
      return;
    }
    runner.Run(kOpenLog, [&] { files.OpenFile(logPath, log, FileMode::Input); });
  }
  CopyLog(files, printer, runners, log, archivePath, messages);
  const bool logIsALink = IsSymbolicLink(files, logPath);
  const std::string logHostPath = files.HostPathOfName(logPath);
  runner.Run(kDeleteLog, [&] { files.DeleteFiles(logPath); });
  runner.Run(kCommitDeletion, [&] { files.CommitDirectoryOf(logPath); });
  if (logIsALink) messages.push_back(RemovedLinkMessage(logHostPath));
}

}  // namespace tolvarek
