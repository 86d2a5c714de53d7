// The real program twice at once on one board, or on two boards that share a work folder through
// a link: the run that came second ends with 70 and touches nothing, and the first completes as
// it would alone. A lock left by a killed run stops no run; a read-only work folder costs a board
// that leaves its log in place only the lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/on_the_day.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

const std::string kToday = "2026-12-22 12:00:00";
const std::string kLock = "work/TOLVAREK.LCK";
// What other runs left at the scratch names, which only a run that holds the board may clear.
const std::vector<std::string> kLeftovers = {"TOLVAREK.$$$", "work/CALLBACK.$$$",
                                             "bulletin/CALLINFO.$$$"};
constexpr int kLogCopies = 20;
constexpr int kSecondsToWait = 120;

// A copy of the sample board whose caller log is the sample's many times over, so that the
// progress text of its scan fills a pipe many times.
class BusyBoard : public ScratchBoard {
 public:
  explicit BusyBoard(bool withLeftovers = false) {
    std::string log;
    for (int copy = 0; copy < kLogCopies; ++copy) log += SampleBoardFile("work/CALLERS.LOG");
    Write("work/CALLERS.LOG", log);
    if (!withLeftovers) return;
    for (const std::string& leftover : kLeftovers) Write(leftover, "left by a run long gone");
  }
};

// A run whose console is a pipe that nobody reads until it is let go. Nothing reaches the console
// before the run holds the board's lock, so its first byte says the lock is taken; the pipe, one
// page long, is soon full of the scan's progress text, and the run waits in its scan, before it
// has changed a thing, for as long as the test likes.
class HeldRun {
 public:
  explicit HeldRun(const ScratchBoard& board, const std::vector<std::string>& before = {}) {
    if (mkfifo(console_.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
    reader_ = open(console_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    fcntl(reader_, F_SETPIPE_SZ, 1);  // the smallest pipe the host makes: a page
    std::vector<std::string> argv = {
        "sh",
        "-c",
        "echo $$ >\"$1\"; console=$2; shift 2; exec \"$@\" >\"$console\"",
        "sh",
        (scratch_ / "pid").string(),
        console_.string()};
    for (const std::string& word : ProgramCommand(before)) argv.push_back(word);
    run_ = std::thread([this, argv, path = board.Path().string()] {
      result_ = RunChild(argv, path, "", kUnderToolEnvironment);
    });
  }
  ~HeldRun() {
    if (run_.joinable()) Kill();
    close(reader_);
    fs::remove_all(scratch_);
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // Whether the run's console has begun, the lock taken; its first byte is kept.
  bool AwaitTheLock() {
    pollfd ready{reader_, POLLIN, 0};
    if (poll(&ready, 1, kSecondsToWait * 1000) != 1 || (ready.revents & POLLIN) == 0) return false;
    char first = 0;
    if (read(reader_, &first, 1) != 1) return false;
    consoleText_.push_back(first);
    return true;
  }
  // Reads the console to its end and returns the run's result, with all of its console.
  ChildResult Release() {
    fcntl(reader_, F_SETFL, 0);
    char block[65536];
    for (ssize_t count; (count = read(reader_, block, sizeof block)) > 0;)
      consoleText_.append(block, static_cast<std::size_t>(count));
    run_.join();
    result_.Output = consoleText_;
    return result_;
  }
  ChildResult Kill() {
    std::ifstream pidFile(scratch_ / "pid");
    pid_t pid = 0;
    if (pidFile >> pid) kill(pid, SIGKILL);
    return Release();
  }

 private:
  const fs::path scratch_ = MakeScratchDirectory("tolvarek-held");
  const fs::path console_ = scratch_ / "console";
  int reader_ = -1;
  std::string consoleText_;
  ChildResult result_;
  std::thread run_;
};

const std::string kAnotherRunHolds =
    "tolvarek: <board>/work/TOLVAREK.LCK: another run holds the board; this run ends and touches "
    "nothing\n";

// The second run starts in the first one's board, or in a board of its own whose work folder is
// the first one's, reached through a link.
enum class SecondBoard { Same, LinkedWorkFolder };

TEST(BoardLockRuns, TheSecondOfTwoRunsEndsWith70AndTouchesNothing) {
  if (!HaveProgram("faketime")) GTEST_SKIP() << "install faketime to give both runs one day";
  BusyBoard alone(true);
  const ChildResult aloneRun =
      RunChild(ProgramCommand(OnTheDay(kToday)), alone.Path(), "", kUnderToolEnvironment);
  ASSERT_EQ(aloneRun.Status, 0) << aloneRun.Error;
  for (const SecondBoard where : {SecondBoard::Same, SecondBoard::LinkedWorkFolder}) {
    SCOPED_TRACE(where == SecondBoard::Same ? "same board" : "work folder linked");
    BusyBoard first(true);
    ScratchBoard linked;
    fs::remove_all(linked.Path() / "work");
    fs::create_directory_symlink(first.Path() / "work", linked.Path() / "work");
    const ScratchBoard& second = where == SecondBoard::Same ? first : linked;
    HeldRun held(first, OnTheDay(kToday));
    ASSERT_TRUE(held.AwaitTheLock()) << held.Release().Error;
    const DirectoryState firstBefore = StateUnder(first.Path());
    const DirectoryState secondBefore = StateUnder(second.Path());

    const ChildResult secondRun =
        RunChild(ProgramCommand(), second.Path(), "", kUnderToolEnvironment);
    EXPECT_EQ(secondRun.Status, 70);
    EXPECT_EQ(secondRun.Output, "");
    EXPECT_EQ(second.Marked(secondRun.Error), kAnotherRunHolds);
    EXPECT_EQ(StateUnder(first.Path()), firstBefore);
    EXPECT_EQ(StateUnder(second.Path()), secondBefore);

    const ChildResult firstRun = held.Release();
    EXPECT_EQ(firstRun.Status, 0) << firstRun.Error;
    EXPECT_EQ(first.Marked(firstRun.Error), alone.Marked(aloneRun.Error));
    EXPECT_EQ(firstRun.Output, aloneRun.Output);
    EXPECT_EQ(FilesUnder(first.Path()), FilesUnder(alone.Path()));
  }
}

// Setup takes the run's lock while it writes tolvarek.def: with a run on the board, it ends with 70
// and changes nothing, and the run completes as alone.
TEST(BoardLockRuns, SetupWhileARunHoldsTheBoardEndsWith70) {
  BusyBoard board;
  HeldRun held(board);
  ASSERT_TRUE(held.AwaitTheLock()) << held.Release().Error;
  const DirectoryState before = StateUnder(board.Path());
  const ChildResult setup = RunChild(ProgramCommand({}, {"--setup", "--board-name", "Other BBS"}),
                                     board.Path(), "", kUnderToolEnvironment);
  EXPECT_EQ(setup.Status, 70);
  EXPECT_EQ(board.Marked(setup.Error), kAnotherRunHolds);
  EXPECT_EQ(StateUnder(board.Path()), before);
  EXPECT_EQ(held.Release().Status, 0);
  EXPECT_EQ(board.Read("tolvarek.def"), SampleBoardFile("tolvarek.def"));
}

// The host releases the lock of a killed run: the lock file it leaves stops nobody, and stays.
TEST(BoardLockRuns, ALockFileLeftByAKilledRunStopsNoRun) {
  BusyBoard board;
  {
    HeldRun killed(board);
    ASSERT_TRUE(killed.AwaitTheLock()) << killed.Release().Error;
    EXPECT_EQ(killed.Kill().Status, 128 + SIGKILL);
  }
  ASSERT_EQ(board.Read(kLock), "");
  const ChildResult next = RunChild(ProgramCommand(), board.Path(), "", kUnderToolEnvironment);
  EXPECT_EQ(next.Status, 0) << next.Error;
  EXPECT_EQ(next.Error, "");
  EXPECT_EQ(board.Read(kLock), "");
  EXPECT_FALSE(board.Exists("work/CALLERS.LOG"));
}

// A work folder that refuses new files: for root, who may write anywhere, only a read-only mount
// refuses, and unshare gives the run one of its own.
struct ReadOnlyFolder {
  std::vector<std::string> Before;  // the words that start the program in it
  std::string Cause;                // the host's words for the refusal
};
std::optional<ReadOnlyFolder> MakeReadOnly(const fs::path& folder) {
  if (geteuid() != 0) {
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return ReadOnlyFolder{{}, "Permission denied"};
  }
  const std::string mountReadOnly =
      "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && ! touch \"$1/probe\" "
      "2>/dev/null || exit 77; shift; exec \"$@\"";
  const std::vector<std::string> before = {"unshare",     "-m", "sh",           "-c",
                                           mountReadOnly, "sh", folder.string()};
  std::vector<std::string> probe = before;
  probe.emplace_back("true");
  if (!HaveProgram("unshare") || RunChild(probe, "/").Status != 0) return std::nullopt;
  return ReadOnlyFolder{before, "Read-only file system"};
}

TEST(BoardLockRuns, AReadOnlyWorkFolderCostsABoardThatLeavesItsLogOnlyTheLock) {
  for (const bool lockFileThere : {false, true}) {
    SCOPED_TRACE(lockFileThere ? "lock file there" : "no lock file");
    ScratchBoard board;
    board.Write("tolvarek.def", "\"Harbour Lights\",01,c:\\bulletin\\callinfo,c:\\work,2\r\n");
    if (lockFileThere) board.Write(kLock, "");
    const std::optional<ReadOnlyFolder> readOnly = MakeReadOnly(board.Path() / "work");
    if (!readOnly) {
      GTEST_SKIP() << "as root, a read-only work folder needs a read-only bind mount of its own "
                      "(unshare -m, Debian package util-linux), which this machine refuses";
    }
    const DirectoryState workBefore = StateUnder(board.Path() / "work");
    const ChildResult run =
        RunChild(ProgramCommand(readOnly->Before), board.Path(), "", kUnderToolEnvironment);
    fs::permissions(board.Path() / "work", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.Status, 0) << run.Error;
    EXPECT_EQ(board.Marked(run.Error),
              lockFileThere ? ""
                            : "tolvarek: <board>/work/TOLVAREK.LCK: cannot lock the board: " +
                                  readOnly->Cause + "; this run goes on without the lock\n");
    EXPECT_EQ(StateUnder(board.Path() / "work"), workBefore);
    EXPECT_NE(board.Read("bulletin/CALLINFO.CLR"), "<missing>");
    EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
  }
}

}  // namespace
}  // namespace tolvarek
