// Faults injected into the real program's system calls with strace: a drive that is not ready
// at the caller log's open, a disk that fills while the archive or the date is written, a rename
// of the log that the host refuses, a commit of its directory that fails, a signal while a
// bulletin or the web page is written, a disk that fills at the web page, a file system that keeps
// no locks. Standard error names the file of a failure that ends the run, in the host's words.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

// Runs the program under strace, failing the first of the named system calls on the path. The
// program is started by the command given, ProgramCommand() at its end.
ChildResult RunWithFault(const ScratchBoard& board, const std::string& syscall,
                         const std::string& path, const std::string& error, const std::string& keys,
                         const std::vector<std::string>& command = ProgramCommand()) {
  std::vector<std::string> argv = {"strace", "-f",
                                   "-o",     "/dev/null",
                                   "-e",     "trace=" + syscall,
                                   "-P",     path,
                                   "-e",     "inject=" + syscall + ":error=" + error + ":when=1"};
  argv.insert(argv.end(), command.begin(), command.end());
  return RunChild(argv, board.Path(), keys, kUnderToolEnvironment);
}

// The program started with one standard descriptor closed by the shell, as in "tolvarek >&-".
// (Not under faketime: its library would take the descriptor closed.)
std::vector<std::string> WithClosed(const std::string& closing) {
  return ProgramCommand({"sh", "-c", "exec \"$0\" \"$@\" " + closing});
}

ino_t FileIndex(const ScratchBoard& board, const std::string& relative) {
  struct stat status {};
  return stat((board.Path() / relative).c_str(), &status) == 0 ? status.st_ino : 0;
}

// Standard error without strace's own notes.
std::string ProgramErrors(const std::string& errors) {
  std::string kept;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("strace: ")) kept += line + "\n";
  }
  return kept;
}

bool StraceWorks() {
  return HaveProgram("strace") && RunChild({"strace", "-o", "/dev/null", "true"}, "/").Status == 0;
}

TEST(FaultInjection, NotReadyAtTheCallerLogAnsweredOnRedirectedInput) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run = RunWithFault(board, "openat", "./work/CALLERS.LOG", "ENOMEDIUM", "xC");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "");  // a failure the sysop got past is nothing to tell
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
  // The scratch file is not there when strace starts, so strace is given the path it will have.
  const ChildResult run =
      RunWithFault(board, "pwrite64", (board.Path() / "work/CALLBACK.$$$").string(), "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/work/CALLBACK.$$$: cannot write: No space left on device\n");
  EXPECT_NE(run.Output.find("\r\nDisk full in line 441 of module TOLVAREK at address "),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("Hit any key"), std::string::npos);
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), LogWithANul());
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), "the archive of the run before\r\n");
  EXPECT_FALSE(board.Exists("work/CALLBACK.$$$"));
  EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

// The new date is written and committed before the log is moved: a disk that fills there ends the
// run with the log in place, to be counted again from the same stored date, and no scratch file.
TEST(FaultInjection, DiskFullAtTheDateEndsTheRunBeforeTheMove) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run =
      RunWithFault(board, "pwrite64", (board.Path() / "TOLVAREK.$$$").string(), "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/TOLVAREK.$$$: cannot write: No space left on device\n");
  EXPECT_EQ(run.Output.find("Moving CALLERS.LOG"), std::string::npos) << run.Output;
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_FALSE(board.Exists("work/CALLBACK.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
  EXPECT_FALSE(board.Exists("TOLVAREK.$$$"));
}

// Runs the program under strace with a system call on a scratch file held up, and runs a shell
// command once the scratch file is there ($scratch names it, $program the program, strace's
// child): the shell starts strace with the program, waits for the scratch file, acts, then waits
// for the run. Returns what the shell printed: what the action printed, then the exit status of
// the run. The write is held up on its way in, the file's creation on its way out (so that the
// file is there while the call has not returned).
std::string WhileScratchIsThere(const ScratchBoard& board, const std::string& scratch,
                                const std::string& action,
                                const std::vector<std::string>& arguments,
                                const std::string& held = "pwrite64:delay_enter=2000000") {
  const std::string actWhenThere =
      "scratch=$1; action=$2; shift 2; \"$@\" </dev/null >/dev/null 2>&1 & tracer=$!; i=0; "
      "while [ ! -e \"$scratch\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; "
      "program=$(cat /proc/$tracer/task/*/children); eval \"$action\"; "
      "wait $tracer; echo $?";
  const std::string syscall = held.substr(0, held.find(':'));
  std::vector<std::string> argv = {
      "sh",    "-c",        actWhenThere, "sh",
      scratch, action,      "strace",     "-f",
      "-o",    "/dev/null", "-e",         "trace=" + syscall,
      "-P",    scratch,     "-e",         "inject=" + held + ":when=1"};
  for (const std::string& word : ProgramCommand({}, arguments)) argv.push_back(word);
  return RunChild(argv, board.Path(), "", kUnderToolEnvironment).Output;
}

std::string SignalledWhileWriting(const ScratchBoard& board, const std::string& scratch,
                                  const std::string& signal,
                                  const std::vector<std::string>& arguments = {}) {
  return WhileScratchIsThere(board, scratch, "kill -" + signal + " $program", arguments);
}

std::string StatusOfSignal(const std::string& signal) {
  return std::to_string(128 + (signal == "TERM" ? SIGTERM : SIGHUP)) + "\n";
}

// A run ended by a signal while a bulletin is written leaves no scratch file where callers may see
// it.
TEST(FaultInjection, AnEndingSignalWhileABulletinIsWrittenLeavesNoScratchFile) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  for (const std::string signal : {"TERM", "HUP"}) {
    ScratchBoard board;
    const std::string scratch = (board.Path() / "bulletin/CALLINFO.$$$").string();
    EXPECT_EQ(SignalledWhileWriting(board, scratch, signal), StatusOfSignal(signal)) << signal;
    EXPECT_FALSE(board.Exists("bulletin/CALLINFO.$$$")) << signal;
    EXPECT_FALSE(board.Exists("bulletin/CALLINFO.CLR")) << signal;
    EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG")) << signal;
    EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte")) << signal;
  }
}

// The web page is written last: a signal then leaves the board's files done, the last page
// whole and no scratch file beside it.
TEST(FaultInjection, AnEndingSignalWhileTheWebPageIsWrittenLeavesNoScratchFile) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  for (const std::string signal : {"TERM", "HUP"}) {
    ScratchBoard board;
    std::filesystem::create_directory(board.Path() / "www");
    board.Write("www/callers.html", "last night's page");
    const std::string page = (board.Path() / "www/callers.html").string();
    const std::string scratch = (board.Path() / "www/.callers.html.tolvarek").string();
    EXPECT_EQ(SignalledWhileWriting(board, scratch, signal, {"--html", page}),
              StatusOfSignal(signal))
        << signal;
    EXPECT_FALSE(board.Exists("www/.callers.html.tolvarek")) << signal;
    EXPECT_EQ(board.Read("www/callers.html"), "last night's page") << signal;
    EXPECT_FALSE(board.Exists("work/CALLERS.LOG")) << signal;
    EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u) << signal;
  }
}

TEST(FaultInjection, DiskFullAtTheWebPageEndsWith61AndTheBoardDone) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  std::filesystem::create_directory(board.Path() / "www");
  board.Write("www/callers.html", "last night's page");
  const std::string page = (board.Path() / "www/callers.html").string();
  const ChildResult run =
      RunWithFault(board, "pwrite64", (board.Path() / "www/.callers.html.tolvarek").string(),
                   "ENOSPC", "", ProgramCommand({}, {"--html", page}));
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/www/callers.html: cannot write: No space left on device; the "
            "board's own files are all done\n");
  EXPECT_EQ(run.Output.find("Disk full"), std::string::npos) << run.Output;
  EXPECT_EQ(board.Read("www/callers.html"), "last night's page");
  EXPECT_FALSE(board.Exists("www/.callers.html.tolvarek"));
  EXPECT_FALSE(board.Exists("work/CALLERS.LOG"));
  EXPECT_TRUE(board.Exists("bulletin/CALLINFO.CLR"));
}

TEST(FaultInjection, ARefusedRenameOfTheLogCopiesIt) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ino_t log = FileIndex(board, "work/CALLERS.LOG");
  const ChildResult run =
      RunWithFault(board, "rename,renameat,renameat2", "./work/CALLERS.LOG", "EXDEV", "");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)), "");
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
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/work: cannot write: Input/output error\n");
  EXPECT_NE(run.Output.find("\r\nDevice I/O error in line 441 of module TOLVAREK at address "),
            std::string::npos)
      << run.Output;
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

// A file system that keeps no locks (NFS without its lock service) costs the run only the lock.
TEST(FaultInjection, AFileSystemWithoutLocksCostsOnlyTheLock) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run =
      RunWithFault(board, "flock", (board.Path() / "work/TOLVAREK.LCK").string(), "ENOLCK", "");
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/work/TOLVAREK.LCK: cannot lock the board: No locks available; this "
            "run goes on without the lock\n");
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
}

// Without a standard output, the first file opened would take its descriptor and the console
// text would be written into it at the prompt. (The bulletin is written as CALLINFO.$$$ beside
// it; one that a failed run left is there, so that strace knows the file the writes go to.)
TEST(FaultInjection, ClosedStandardOutputLeavesTheBulletinAsItIs) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  const std::string bulletin = "bulletin/CALLINFO.CLR";
  const std::string written = "bulletin/CALLINFO.$$$";
  ScratchBoard shown;
  shown.Write(written, "left by a run that failed\r\n");
  const ChildResult run = RunWithFault(shown, "pwrite64", "./" + written, "ENOMEDIUM", "C");
  ASSERT_EQ(run.Status, 0) << run.Error;
  ASSERT_NE(run.Output.find("Press C to continue, Q to quit: "), std::string::npos);
  ScratchBoard closed;
  closed.Write(written, "left by a run that failed\r\n");
  const ChildResult closedRun =
      RunWithFault(closed, "pwrite64", "./" + written, "ENOMEDIUM", "C", WithClosed(">&-"));
  EXPECT_EQ(closedRun.Status, 0) << closedRun.Error;
  if (closed.Read("tolvarek.dte") != shown.Read("tolvarek.dte")) {
    GTEST_SKIP() << "the day changed between the two runs";
  }
  const std::string saved = closed.Read(bulletin);
  EXPECT_TRUE(saved == shown.Read(bulletin)) << "a bulletin of " << saved.size() << " bytes";
  EXPECT_EQ(closed.Read("work/CALLBACK.LOG"), SampleBoardFile("work/CALLERS.LOG"));
}

// Without a standard input, the prompt's key would be read from whatever file took its
// descriptor; a closed input is an exhausted one, and the run ends as after Q.
TEST(FaultInjection, ClosedStandardInputEndsTheRunAtThePrompt) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  const std::string settings = "./tolvarek.def";
  ScratchBoard quit;
  const ChildResult quitRun = RunWithFault(quit, "pread64", settings, "ENOMEDIUM", "Q");
  ASSERT_NE(quitRun.Output.find("Press C to continue, Q to quit: "), std::string::npos);
  ScratchBoard closed;
  const ChildResult closedRun =
      RunWithFault(closed, "pread64", settings, "ENOMEDIUM", "C", WithClosed("<&-"));
  EXPECT_EQ(closedRun.Status, quitRun.Status) << closedRun.Error;
  EXPECT_EQ(closedRun.Output, quitRun.Output);
  EXPECT_EQ(closed.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(closed.Read("tolvarek.dte"), SampleBoardFile("tolvarek.dte"));
}

// The name of a scratch file is noted before the call that creates it: a signal that comes while
// the call has made the file and not yet returned removes it all the same.
TEST(FaultInjection, AnEndingSignalAsTheScratchFileIsCreatedLeavesNone) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const std::string scratch = (board.Path() / "bulletin/CALLINFO.$$$").string();
  EXPECT_EQ(
      WhileScratchIsThere(board, scratch, "kill -TERM $program", {}, "openat:delay_exit=2000000"),
      StatusOfSignal("TERM"));
  EXPECT_FALSE(board.Exists("bulletin/CALLINFO.$$$"));
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
}

// While its bytes are written, a scratch file is never more open than the file it replaces: it
// has that file's owner, group and mode from the start (a 0600 archive's copy is no one else's to
// read); a file made for the first time is its owner's alone until it is whole, then gets the mode
// of every new file.
TEST(FaultInjection, AScratchFileIsNeverMoreOpenThanWhatItReplaces) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  // The write is held up for two seconds: half a second in, the program waits in it.
  const std::string statNow = "sleep 0.5; stat -c '%a %u %g' \"$scratch\"";
  const std::string me = std::to_string(geteuid()) + " " + std::to_string(getegid());
  {
    ScratchBoard board;
    board.Write("work/CALLERS.LOG", LogWithANul());
    board.Write("work/CALLBACK.LOG", "the archive of the run before\r\n");
    std::filesystem::permissions(
        board.Path() / "work/CALLBACK.LOG",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(
        WhileScratchIsThere(board, (board.Path() / "work/CALLBACK.$$$").string(), statNow, {}),
        "600 " + me + "\n0\n");
  }
  {
    ScratchBoard board;
    board.Write("work/CALLERS.LOG", LogWithANul());
    EXPECT_EQ(
        WhileScratchIsThere(board, (board.Path() / "work/CALLBACK.$$$").string(), statNow, {}),
        "600 " + me + "\n0\n");
    const mode_t mask = umask(0);
    umask(mask);
    struct stat archive {};
    ASSERT_EQ(stat((board.Path() / "work/CALLBACK.LOG").c_str(), &archive), 0);
    EXPECT_EQ(archive.st_mode & 07777, 0666 & ~mask);
  }
  if (geteuid() != 0) return;  // only root gives a file to another user
  ScratchBoard board;
  board.Write("bulletin/CALLINFO.CLR", "the bulletin before");
  ASSERT_EQ(chown((board.Path() / "bulletin/CALLINFO.CLR").c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod((board.Path() / "bulletin/CALLINFO.CLR").c_str(), 0640), 0);
  EXPECT_EQ(
      WhileScratchIsThere(board, (board.Path() / "bulletin/CALLINFO.$$$").string(), statNow, {}),
      "640 4321 4322\n0\n");
}

// A full disk is error 61 whichever call finds it, the commit of a file included.
TEST(FaultInjection, AFullDiskAtACommitIsDiskFull) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const ChildResult run =
      RunWithFault(board, "fsync", (board.Path() / "bulletin/CALLINFO.$$$").string(), "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Marked(ProgramErrors(run.Error)),
            "tolvarek: <board>/bulletin/CALLINFO.$$$: cannot write: No space left on device\n");
  EXPECT_FALSE(board.Exists("bulletin/CALLINFO.$$$"));
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
}

// A FIFO put where the log was, between the look at it and its open, is refused at once rather
// than waited on.
TEST(FaultInjection, AFifoSwappedInForTheLogIsRefusedAtOnce) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  const std::string log = (board.Path() / "work/CALLERS.LOG").string();
  // The program's command (behind its emulator for another processor) follows the log's path.
  const std::string swapWhileHeld =
      "log=$1; shift; strace -f -o /dev/null -e trace=openat -P \"$log\" -e "
      "inject=openat:delay_enter=1000000:when=1 \"$@\" </dev/null >/dev/null 2>&1 & "
      "sleep 0.3; rm \"$log\"; mkfifo \"$log\"; wait $!; echo $?";
  const ChildResult run = RunChild(ProgramCommand({"sh", "-c", swapWhileHeld, "sh", log}),
                                   board.Path(), "", kUnderToolEnvironment);
  EXPECT_EQ(run.Output, "75\n");
}

// A hard link of the archive keeps the period it held, and a disk that fills while the new one is
// copied leaves both names as they were: the archive is replaced as a new file, never in place.
TEST(FaultInjection, DiskFullWhileAnArchiveWithASecondNameIsCopied) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  board.Write("work/CALLERS.LOG", LogWithANul());
  board.Write("work/CALLBACK.LOG", "the period before\r\n");
  std::filesystem::create_directory(board.Path() / "hist");
  std::filesystem::create_hard_link(board.Path() / "work/CALLBACK.LOG",
                                    board.Path() / "hist/period1.log");
  const ChildResult run =
      RunWithFault(board, "pwrite64", (board.Path() / "work/CALLBACK.$$$").string(), "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), LogWithANul());
  EXPECT_EQ(board.Read("work/CALLBACK.LOG"), "the period before\r\n");
  EXPECT_EQ(board.Read("hist/period1.log"), "the period before\r\n");
  EXPECT_FALSE(board.Exists("work/CALLBACK.$$$"));
}

// A date file that is a link is replaced beside the file it leads to, before the log is moved: a
// disk that fills there ends the run with the log in place and the old date whole.
TEST(FaultInjection, DiskFullAtALinkedDateFileEndsTheRunBeforeTheMove) {
  if (!StraceWorks()) GTEST_SKIP() << "install strace (and allow ptrace) to inject faults";
  ScratchBoard board;
  std::filesystem::create_directory(board.Path() / "dates");
  std::filesystem::rename(board.Path() / "tolvarek.dte", board.Path() / "dates/last-run");
  std::filesystem::create_symlink("dates/last-run", board.Path() / "tolvarek.dte");
  const ChildResult run = RunWithFault(
      board, "pwrite64", (board.Path() / "dates/.last-run.tolvarek").string(), "ENOSPC", "");
  EXPECT_EQ(run.Status, 61) << run.Error;
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
  EXPECT_EQ(board.Read("dates/last-run"), SampleBoardFile("tolvarek.dte"));
  EXPECT_TRUE(std::filesystem::is_symlink(board.Path() / "tolvarek.dte"));
  EXPECT_FALSE(board.Exists("dates/.last-run.tolvarek"));
}

}  // namespace
}  // namespace tolvarek
