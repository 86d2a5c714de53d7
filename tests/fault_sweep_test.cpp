// A normal run repeated with each of its file operations failing in turn, for each kind of
// failure: whatever fails, the caller log survives whole, the stored date is old or new but never
// broken, and the exit status says whether the run completed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/fake_board.h"

namespace tolvarek {
namespace {

constexpr std::string_view kOldDate = "\"03-01-1992\"\r\n";
constexpr std::string_view kNewDate = "\"03-08-1992\"\r\n";

// Several blocks of log, so reads and writes fail in the middle of a block too, and text after a
// Ctrl-Z that the archive must keep.
std::string SweepLog() {
  std::string log;
  const char* kinds[] = {"Caller #1 from Portsmouth", "Uploaded PKZ204G.EXE", "Msg deleted",
                         ">>> Wendmore BBS v2.10  Node 01  Period begins: 12-15-26 <<<"};
  for (int i = 0; i < 7000; ++i) log.append(kinds[i % 4]).append("\r\n");
  return log + "\x1a" "left by an old door\r\n";
}

struct Fault {
  std::string Name;
  std::function<void(FakeFileSystem&, std::uint64_t)> Inject;
  std::string Keys;
};

TEST(FaultSweep, NothingIsLostWhateverFails) {
  const std::string log = SweepLog();
  FakeBoard clean(log);
  ASSERT_EQ(clean.Run(), 0);
  const std::uint64_t operations = clean.Disk.OperationCount();
  const std::string archive = clean.File(FakeBoard::kArchive);
  ASSERT_GT(archive.size(), 3 * 65536u);

  const Fault faults[] = {
      {"not ready, C",
       [](FakeFileSystem& d, std::uint64_t n) { d.FailOperations(n, 1, DosFailure::DriveNotReady); },
       "C"},
      {"not ready, Q",
       [](FakeFileSystem& d, std::uint64_t n) { d.FailOperations(n, 1, DosFailure::DriveNotReady); },
       "Q"},
      {"disk full", [](FakeFileSystem& d, std::uint64_t n) { d.FailWithShortWrite(n); }, ""},
      {"general failure",
       [](FakeFileSystem& d, std::uint64_t n) { d.FailOperations(n, 1, DosFailure::GeneralFailure); },
       ""},
      {"access denied",
       [](FakeFileSystem& d, std::uint64_t n) { d.FailOperations(n, 1, DosFailure::AccessDenied); },
       ""},
  };
  for (const Fault& fault : faults) {
    for (std::uint64_t n = 1; n <= operations; ++n) {
      FakeBoard board(log);
      fault.Inject(board.Disk, n);
      const int status = board.Run(true, fault.Keys);
      const std::string where = fault.Name + " at " + clean.Disk.OperationLog()[n - 1];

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
      EXPECT_EQ(board.Disk.OpenHandleCount(), 0) << where;
      if (fault.Keys == "C") {
        EXPECT_EQ(status, 0) << where;
        EXPECT_EQ(board.Disk.FileNames(), clean.Disk.FileNames()) << where;
        for (const std::string& name : clean.Disk.FileNames())
          EXPECT_EQ(board.File(name), clean.File(name)) << where << ": " << name;
      }
      if (fault.Keys == "Q") {
        EXPECT_EQ(status, 71) << where;
      }
    }
  }
}

}  // namespace
}  // namespace tolvarek
