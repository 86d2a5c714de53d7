// Power failures at every point of a run. The sample board, and the same board with each of the
// odd logs that the archive copies instead of renaming, runs on the in-memory disk; before every
// file operation, and after the last, every state that a power failure could leave the disk in
// is checked (see CrashStates): every byte of the log is in CALLERS.LOG or whole in CALLBACK.LOG;
// the archive is the last period's or the new one, whole; the date file holds the old date or
// today's, whole; each bulletin is the old one or the new one, whole; and, unless the log is left
// in place, today's date is never there while the tallied log still stands as CALLERS.LOG, which
// the next run would count again. A date file and an archive that are symbolic links to files
// elsewhere hold the same of the files they lead to, and stay links.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_board.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

constexpr std::string_view kLog = "C:\\WORK\\CALLERS.LOG";
constexpr std::string_view kArchive = "C:\\WORK\\CALLBACK.LOG";
constexpr std::string_view kDate = "C:\\TOLVAREK.DTE";
constexpr std::string_view kBulletins[] = {"C:\\BULLETIN\\CALLINFO.CLR",
                                           "C:\\BULLETIN\\CALLINFO.BBS"};
constexpr std::string_view kNewDate = "\"03-08-1992\"\r\n";
constexpr std::string_view kMissing = "<missing>";
constexpr std::string_view kOldArchive = "the calls of the period before\r\n";

// Where the date file and the archive hold their bytes: under their own names, or in the files
// their symbolic links lead to.
struct Layout {
  std::string_view Date = kDate;
  std::string_view Archive = kArchive;
  bool Linked() const { return Date != kDate; }
};
constexpr Layout kOwnFiles;
constexpr Layout kLinkedFiles{"C:\\KEEP\\DATE.TXT", "C:\\KEEP\\PERIOD.LOG"};

// The sample board on the in-memory disk, with the bulletins and the archive of a run before.
void LaySampleBoard(FakeBoard& board, const std::string& log, int logHandling,
                    const Layout& layout) {
  std::string settings = SampleBoardFile("tolvarek.def");
  settings.replace(settings.rfind("0\r\n"), 1, std::to_string(logHandling));
  board.Disk.AddFile(FakeBoard::kSettings, settings);
  board.Disk.AddFile(layout.Date, SampleBoardFile("tolvarek.dte"));
  board.Disk.AddFile(kLog, log);
  board.Disk.AddFile(layout.Archive, kOldArchive);
  if (layout.Linked()) {
    board.Disk.AddSymbolicLink(kDate, layout.Date);
    board.Disk.AddSymbolicLink(kArchive, layout.Archive);
  }
  for (const std::string_view bulletin : kBulletins) board.Disk.AddFile(bulletin, "old bulletin");
}

std::string In(const CrashStates::Image& image, std::string_view name) {
  const auto file = image.find(std::string(name));
  return file == image.end() ? std::string(kMissing) : file->second;
}

// What the rule allows, from the disk before the run and the disk after a run without failures.
struct Allowed {
  std::string Log, Archive, OldDate;
  std::string OldBulletins[2], NewBulletins[2];
  bool LogLeftInPlace = false;
};

void CheckImage(const CrashStates::Image& image, const Allowed& allowed, const Layout& layout,
                const std::string& when) {
  const bool logStands = In(image, kLog) == allowed.Log;
  if (allowed.LogLeftInPlace) {
    EXPECT_TRUE(logStands) << when << ": the log is not whole";
  } else {
    EXPECT_TRUE(logStands || In(image, layout.Archive) == allowed.Archive)
        << when << ": neither the log nor its whole archive";
  }
  const std::string archive = In(image, layout.Archive);
  EXPECT_TRUE(archive == kOldArchive || archive == allowed.Archive)
      << when << ": the archive is neither the last period's nor the new one: " << archive.size()
      << " bytes";
  const std::string date = In(image, layout.Date);
  EXPECT_TRUE(date == allowed.OldDate || date == kNewDate)
      << when << ": the date file holds " << date;
  if (!allowed.LogLeftInPlace) {
    EXPECT_FALSE(date == kNewDate && logStands) << when << ": today's date beside the tallied log";
  }
  for (int i = 0; i < 2; ++i) {
    const std::string bulletin = In(image, kBulletins[i]);
    EXPECT_TRUE(bulletin == allowed.OldBulletins[i] || bulletin == allowed.NewBulletins[i])
        << when << ": " << kBulletins[i] << " is neither the old bulletin nor the new one";
  }
}

// Runs the board, checking every image the disk could be left in before each operation and after
// the last; how many images were checked.
std::uint64_t RunThroughPowerFailures(const std::string& log, int logHandling,
                                      const Layout& layout = kOwnFiles) {
  FakeBoard clean(log, logHandling);
  LaySampleBoard(clean, log, logHandling, layout);
  EXPECT_EQ(clean.Run(), 0);
  Allowed allowed{
      log, clean.File(layout.Archive), SampleBoardFile("tolvarek.dte"), {}, {}, logHandling == 2};
  for (int i = 0; i < 2; ++i) {
    allowed.OldBulletins[i] = "old bulletin";
    allowed.NewBulletins[i] = clean.File(kBulletins[i]);
  }

  FakeBoard board(log, logHandling);
  LaySampleBoard(board, log, logHandling, layout);
  std::uint64_t images = 0;
  const auto checkNow = [&] {
    const std::vector<std::string>& done = board.Disk.OperationLog();
    const std::string when = done.empty() ? "before the run" : "after " + done.back();
    board.Disk.ForEachCrashImage([&](const CrashStates::Image& image) {
      ++images;
      CheckImage(image, allowed, layout, when);
    });
  };
  board.Disk.BeforeEachOperation(checkNow);
  EXPECT_EQ(board.Run(), 0);
  checkNow();
  EXPECT_EQ(board.Disk.OperationCount(), clean.Disk.OperationCount());
  if (layout.Linked()) {
    EXPECT_TRUE(board.Disk.IsSymbolicLink(kDate));
    EXPECT_TRUE(board.Disk.IsSymbolicLink(kArchive));
    EXPECT_EQ(board.File(layout.Date), kNewDate);
  }
  return images;
}

TEST(CrashState, TheSampleBoardWhoseLogIsRenamed) {
  const std::string log = SampleBoardFile("work/CALLERS.LOG");
  EXPECT_GT(RunThroughPowerFailures(log, 0), 0u);
}

TEST(CrashState, TheSampleBoardLeavingItsLogInPlace) {
  EXPECT_GT(RunThroughPowerFailures(SampleBoardFile("work/CALLERS.LOG"), 2), 0u);
}

TEST(CrashState, OddLogsThatAreCopied) {
  const std::string sample = SampleBoardFile("work/CALLERS.LOG");
  const std::string logs[] = {
      sample + "a last line without CR LF",
      sample + "a line ending in a lone CR\rthe next\r\n",
      sample.substr(0, 5000) + std::string("a NUL\0 in a line\r\n", 19) + sample.substr(5000),
      sample + "a Ctrl-Z in a line\x1a and what follows it\r\n",
      sample + "CR CR LF\r\r\n",
  };
  for (const std::string& log : logs) EXPECT_GT(RunThroughPowerFailures(log, 0), 0u);
}

// Replaced beside the files the links lead to, so that each is the old file or the new one, whole.
TEST(CrashState, ALinkedDateFileAndArchive) {
  EXPECT_GT(RunThroughPowerFailures(SampleBoardFile("work/CALLERS.LOG"), 0, kLinkedFiles), 0u);
}

}  // namespace
}  // namespace tolvarek
