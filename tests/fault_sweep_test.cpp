// A normal run repeated with each of its file operations failing in turn, for each kind of
// failure, on a log that the archive moves by a rename and on one that it copies: whatever fails,
// the caller log survives whole, the stored date is old or new but never broken, and the exit
// status says whether the run completed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/fake_board.h"

namespace tolvarek {
namespace {

constexpr std::string_view kOldDate = "\"03-01-1992\"\r\n";
constexpr std::string_view kNewDate = "\"03-08-1992\"\r\n";

// Several blocks of log, so reads and writes fail in the middle of a block too, and text after a
// Ctrl-Z that the archive must keep. A NUL in a line makes the archive copy the log.
std::string SweepLog(bool withNul) {
  std::string log;
  const char* kinds[] = {"Caller #1 from Portsmouth", "Uploaded PKZ204G.EXE", "Msg deleted",
                         ">>> Wendmore BBS v2.10  Node 01  Period begins: 12-15-26 <<<"};
  for (int i = 0; i < 7000; ++i) {
    log.append(kinds[i % 4]);
    if (withNul && i == 3500) log.push_back('\0');
    log.append("\r\n");
  }
  return log +
         "\x1a"
         "left by an old door\r\n";
}

// A failure that costs the archive only its move by a rename (a question about the log or the
// archive before it, the rename itself): the archive copies the log instead, and nobody is asked.
bool OnlyCostsTheRename(const std::string& operation) {
  const bool aboutTheFiles = operation.find("CALLERS.LOG") != std::string::npos ||
                             operation.find("CALLBACK.LOG") != std::string::npos;
  return aboutTheFiles && (operation.find(" FactsOf") != std::string::npos ||
                           operation.find(" Rename ") != std::string::npos);
}

struct Fault {
  std::string Name;
  std::function<void(FakeFileSystem&, std::uint64_t)> Inject;
  std::string Keys;
};

void SweepEveryOperation(const std::string& log) {
  FakeBoard clean(log);
  ASSERT_EQ(clean.Run(), 0);
  const std::uint64_t operations = clean.Disk.OperationCount();
  const std::string archive = clean.File(FakeBoard::kArchive);
  ASSERT_GT(archive.size(), 3 * 65536u);

  const Fault faults[] = {
      {"not ready, C",
       [](FakeFileSystem& d, std::uint64_t n) {
         d.FailOperations(n, 1, DosFailure::DriveNotReady);
       },
       "C"},
      {"not ready, Q",
       [](FakeFileSystem& d, std::uint64_t n) {
         d.FailOperations(n, 1, DosFailure::DriveNotReady);
       },
       "Q"},
      {"disk full", [](FakeFileSystem& d, std::uint64_t n) { d.FailWithShortWrite(n); }, ""},
      {"general failure",
       [](FakeFileSystem& d, std::uint64_t n) {
         d.FailOperations(n, 1, DosFailure::GeneralFailure);
       },
       ""},
      {"access denied",
       [](FakeFileSystem& d, std::uint64_t n) { d.FailOperations(n, 1, DosFailure::AccessDenied); },
       ""},
  };
  for (const Fault& fault : faults) {
    for (std::size_t n = 1; n <= operations; ++n) {
      FakeBoard board(log);
      fault.Inject(board.Disk, n);
      const int status = board.Run(true, fault.Keys);
      const std::string& operation = clean.Disk.OperationLog()[n - 1];
      const std::string where = fault.Name + " at " + operation;

      ASSERT_GE(status, 0) << where;
      ASSERT_LE(status, 255) << where;
      if (board.Disk.Exists(FakeBoard::kLog)) {
        EXPECT_EQ(board.File(FakeBoard::kLog), log) << where;
      } else {
        EXPECT_EQ(board.File(FakeBoard::kArchive), archive) << where;
      }
      const std::string date = board.File(FakeBoard::kDateFile);
      EXPECT_TRUE(date == kOldDate || date == kNewDate) << where << ": " << date;
      EXPECT_EQ(status == 0, date == kNewDate) << where << ", status " << status;
      EXPECT_FALSE(board.Disk.Exists("C:\\TOLVAREK.$$$")) << where;
      EXPECT_FALSE(board.Disk.Exists("C:\\BULL\\INFO.$$$")) << where;
      EXPECT_EQ(board.Disk.OpenHandleCount(), 0) << where;
      // Q quits where the sysop is asked; a failure that only costs the rename asks nobody.
      const bool quietlyCopied = fault.Keys == "Q" && status == 0;
      if (quietlyCopied) {
        EXPECT_TRUE(OnlyCostsTheRename(operation)) << where << ": nobody asked";
      } else if (fault.Keys == "Q") {
        EXPECT_EQ(status, 71) << where;
      }
      if (fault.Keys == "C" || quietlyCopied) {
        EXPECT_EQ(status, 0) << where;
        EXPECT_EQ(board.Disk.FileNames(), clean.Disk.FileNames()) << where;
        for (const std::string& name : clean.Disk.FileNames())
          EXPECT_EQ(board.File(name), clean.File(name)) << where << ": " << name;
      }
    }
  }
}

TEST(FaultSweep, NothingIsLostWhateverFailsWhenTheLogIsRenamed) {
  SweepEveryOperation(SweepLog(false));
}

TEST(FaultSweep, NothingIsLostWhateverFailsWhenTheLogIsCopied) {
  SweepEveryOperation(SweepLog(true));
}

}  // namespace
}  // namespace tolvarek
