#include "run/board_lock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/fake_board.h"

namespace tolvarek {
namespace {

constexpr std::string_view kLock = "C:\\WORK\\TOLVAREK.LCK";

// Every file of the disk, with its bytes and when they last changed.
std::map<std::string, std::pair<std::string, std::int64_t>> DiskFiles(FakeBoard& board) {
  std::map<std::string, std::pair<std::string, std::int64_t>> files;
  for (const std::string& name : board.Disk.FileNames())
    files[name] = {board.File(name), board.Disk.FactsOf(name).LastWritten};
  return files;
}

// The number of the operation that takes the lock, in a run of the standard board that leaves
// its log in place.
std::uint64_t TakeLockOperation() {
  FakeBoard clean("Caller #1\r\n", 2);
  clean.Run();
  for (const std::string& line : clean.Disk.OperationLog()) {
    if (line.find(" TakeLock ") != std::string::npos) return std::stoull(line);
  }
  ADD_FAILURE() << "no lock taken";
  return 0;
}

TEST(BoardLock, ARunLeavesTheLockFileEmptyAndHoldsItToTheEnd) {
  FakeBoard board;
  ASSERT_EQ(board.Run(), 0);
  EXPECT_EQ(board.File(kLock), "");
  EXPECT_TRUE(board.Disk.LockHeld(std::string(kLock)));
  EXPECT_TRUE(board.Messages.Lines.empty());
}

// Another run holds the board, on a screen and a keyboard of their own: no screen, no key wait,
// not a file touched, and nothing asked of the disk after the lock.
TEST(BoardLock, ALockHeldByAnotherRunEndsTheRunWith70AtOnce) {
  FakeBoard board;
  board.Disk.HoldLockElsewhere(kLock);
  board.Disk.AddFile("C:\\TOLVAREK.$$$", "the other run's new date");
  board.Disk.AddFile("C:\\WORK\\CALLBACK.$$$", "the other run's archive, half written");
  const auto before = DiskFiles(board);
  ASSERT_EQ(board.Run(false, "", false), 70);
  EXPECT_EQ(board.Messages.Lines,
            std::vector<std::string>{std::string(kLock) +
                                     ": another run holds the board; this run ends and touches "
                                     "nothing"});
  EXPECT_EQ(board.Console->Output, "");
  EXPECT_EQ(board.Console->ShowCount, 0);
  EXPECT_EQ(board.Keys->KeysAwaited, 0);
  EXPECT_NE(board.Disk.OperationLog().back().find(" TakeLock "), std::string::npos);
  EXPECT_EQ(DiskFiles(board), before);
}

// A board that leaves its log in place may keep its work folder read-only: the run is done all
// the same, without the lock, and says so.
TEST(BoardLock, AWorkFolderThatRefusesTheLockFileCostsOnlyTheLock) {
  const std::uint64_t takeLock = TakeLockOperation();
  FakeBoard alone("Caller #1\r\n", 2);
  ASSERT_EQ(alone.Run(), 0);
  for (const DosFailure kind : {DosFailure::AccessDenied, DosFailure::WriteProtected}) {
    FakeBoard board("Caller #1\r\n", 2);
    board.Disk.FailOperations(takeLock, 1, kind);
    ASSERT_EQ(board.Run(), 0) << DosFailureName(kind);
    EXPECT_EQ(board.Messages.Lines,
              std::vector<std::string>{std::string(kLock) +
                                       ": cannot lock the board: " + DosFailureName(kind) +
                                       "; this run goes on without the lock"});
    EXPECT_EQ(board.Console->Output, alone.Console->Output);
    EXPECT_FALSE(board.Disk.Exists(kLock));
    for (std::string_view file : {FakeBoard::kColourBulletin, FakeBoard::kPlainBulletin,
                                  FakeBoard::kDateFile, FakeBoard::kLog})
      EXPECT_EQ(board.File(file), alone.File(file)) << file;
  }
}

}  // namespace
}  // namespace tolvarek
