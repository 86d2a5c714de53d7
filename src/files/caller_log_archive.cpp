#include "files/caller_log_archive.h"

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
}  // namespace

void ArchiveCallerLog(FileTable& files, Printer& printer, StatementRunner& runner,
                      std::string_view workDir, std::string_view logPath,
                      std::string& archivePath) {
  const FileNumber log = files.NextFreeFileNumber();
  runner.Run(kOpenLog, [&] { files.OpenFile(logPath, log, FileMode::Input); });
  const FileNumber archive = files.NextFreeFileNumber();
  runner.Run(kFormArchivePath,
             [&] { archivePath = JoinText(JoinText(workDir, "\\"), "CALLBACK.LOG"); });
  runner.Run(kOpenArchive, [&] { files.OpenFile(archivePath, archive, FileMode::Output); });

  std::string line;
  for (;;) {
    bool atEnd = false;
    runner.Run(kAtEndOfLog, [&] { atEnd = files.AtEndOfFile(log); });
    if (atEnd) break;
    runner.Run(kReadLine, [&] { files.ReadLine(log, line); });
    runner.Run(kCopyLine,
               [&] { printer.SelectOutput(archive).PrintText(line, Separator::EndOfStatement); });
    // The plain lines that follow in the buffer go over without statements: copying them cannot
    // fail.
    files.CopyBufferedLines(log, archive);
  }
  runner.Run(kCopyAfterEndMark, [&] { files.CopyRemainder(log, archive); });

  runner.Run(kCloseLog, [&] { files.CloseFile(log); });
  runner.Run(kCommitArchive, [&] { files.CommitFile(archive); });
  runner.Run(kCloseArchive, [&] { files.CloseFile(archive); });
  runner.Run(kDeleteLog, [&] { files.DeleteFiles(logPath); });
}

}  // namespace tolvarek
