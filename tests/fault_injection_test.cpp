// Faults injected into the real program's system calls with strace: a drive that is not ready
// at the caller log's open, a disk that fills while the archive is written, a rename of the log
// that the host refuses, and a commit of its directory that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

// Runs the program under strace, failing the first of the named system calls on the path.
ChildResult RunWithFault(const ScratchBoard& board, const std::string& syscall,
                         const std::string& path, const std::string& error,
                         const std::string& keys) {
  return RunChild({"strace", "-o", "/dev/null", "-e", "trace=" + syscall, "-P", path, "-e",
                   "inject=" + syscall + ":error=" + error + ":when=1", TOLVAREK_BINARY},
                  board.Path(), keys, kUnderToolEnvironment);
}

ino_t FileIndex(const ScratchBoard& board, const std::string& relative) {
  struct stat status {};
  return stat((board.Path() / relative).c_str(), &status) == 0 ? status.st_ino : 0;
}

bool StraceWorks() {
  return HaveProgram("strace") && RunChild({"strace", "-o", "/dev/null", "true"}, "/").Status == 0;
}

TEST(FaultInjection, NotReadyAtTheCallerLogAnsweredOnRedirectedInput) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run =
      RunWithFault(board, "openat", "./work/CALLERS.LOG", "ENOMEDIUM", "xC");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_NE(run.Output.find("Please wait ...\r\n"
                            "** ERROR - Disk drive not ready\r\n"
                            "Press C to continue, Q to quit: \r\n"
                            "TOLVAREK - Caller Information for Wendmore Boards\r\n"),
            std::string::npos)
      << run.Output.substr(0, 400);
  EXPECT_FALSE(board.Exists("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
}

// A NUL makes the archive a copy of the log rather than the log renamed.
std::string LogWithANul() {
  std::string log = SampleBoardFile("work/CALLERS.LOG");
  log.insert(log.find("\r\n"), 1, '\0');
  return log;
}

TEST(FaultInjection, DiskFullWhileTheArchiveIsWrittenKeepsTheLog) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  board.Write("work/CALLERS.LOG", LogWithANul());
  board.Write("work/CALLBACK.LOG", "the archive of the run before\r\n");
  const ChildResult run = RunWithFault(board, "pwrite64", "./work/CALLBACK.LOG", "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_NE(run.Output.find("\r\nDisk full in line 441 of module TOLVAREK at address "),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("Hit any key"), std::string::npos);
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), LogWithANul());
  EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

TEST(FaultInjection, ARefusedRenameOfTheLogCopiesIt) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ino_t log = FileIndex(board, "work/CALLERS.LOG");
  const ChildResult run = RunWithFault(board, "rename,renameat,renameat2", "./work/CALLERS.LOG",
                                       "EXDEV", "");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_FALSE(board.Exists("work/CALLERS.LOG"));
  EXPECT_NE(FileIndex(board, "work/CALLBACK.LOG"), log);
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
}

TEST(FaultInjection, AFailedCommitOfTheMoveEndsTheRunBeforeTheDate) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run = RunWithFault(board, "fsync", "./work", "EIO", "");
  EXPECT_EQ(run.Status, 57) << run.Error;
  EXPECT_NE(run.Output.find("\r\nDevice I/O error in line 441 of module TOLVAREK at address "),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

}  // namespace
}  // namespace tolvarek
