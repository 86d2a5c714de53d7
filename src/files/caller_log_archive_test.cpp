/*
 * Tests how the caller log becomes the archive, by a rename or by a line copy, and what stays on
 * disk when that fails. The tests with a FakeBoard go through a whole run and judge it by its
 * status, its files and the disk's operation log. The ArchiveTest fixture calls ArchiveCallerLog
 * directly, so that a test can choose the facts handed over from the tally. As both ways often
 * leave the same bytes, the way taken is read from the operation log.
 */
#include "files/caller_log_archive.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "run/caller_log_tally.h"
#include "support/fake_board.h"
#include "support/raised_error.h"
#include "support/test_run.h"
#include "textio/console.h"
#include "textio/direct_runner.h"

namespace tolvarek {
namespace {

constexpr std::string_view kLog = FakeBoard::kLog;
constexpr std::string_view kArchive = FakeBoard::kArchive;
constexpr std::string_view kOther = "C:\\WORK\\OTHER.LOG";
// No case expects this text, so any of it left in the archive fails the comparison.
constexpr std::string_view kOldArchive =
    "the archive of the last run, longer than any of these logs";
constexpr std::string_view kPlainLog = "one\r\ntwo\r\n";

enum class Path { Rename, Copy };

// Whether the run moved the log by renaming it over the archive.
Path PathTaken(const FakeFileSystem& disk) {
  // The source name matters: only a rename that starts from the log itself counts, not one that
  // puts a finished copy in the archive's place.
  const std::string rename = " Rename " + std::string(kLog) + " to " + std::string(kArchive);
  for (const std::string& line : disk.OperationLog()) {
    if (line.ends_with(rename)) return Path::Rename;
  }
  return Path::Copy;
}

// Gives failures a readable word, as an enum class has no text of its own.
std::string PathName(Path path) {
  return path == Path::Rename ? "rename" : "copy";
}

TEST(ArchiveCallerLog, RenamesTheLogWhenItsLineCopyIsItselfAndCopiesItOtherwise) {
  struct Case {
    std::string what, log, archive;
    Path path;
  };
  const std::string longLine(300, 'y');
  // A log is renamed when copying would give the same bytes, and copied when it would not: a
  // missing last line end is added, NULs are dropped, and a lone CR becomes CR LF. The case with
  // two NULs shows why equal length is not enough: 5 bytes go in and 5 different ones come out.
  const Case cases[] = {
      {"three lines", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n", Path::Rename},
      {"commas, quotes, spaces", "  a, \"b\" ,c  \r\n", "  a, \"b\" ,c  \r\n", Path::Rename},
      {"an empty line", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", Path::Rename},
      {"an empty log", "", "", Path::Rename},
      {"an LF without CR", "a\nb\r\n", "a\nb\r\n", Path::Rename},
      {"LF then CR", "a\n\rb\r\n", "a\n\rb\r\n", Path::Rename},
      {"a long line", longLine + "\r\n", longLine + "\r\n", Path::Rename},
      {"a Ctrl-Z after a line end", "a\r\n\x1atail", "a\r\n\x1atail", Path::Rename},
      {"a Ctrl-Z first", "\x1a all of it", "\x1a all of it", Path::Rename},
      {"a last line without CR LF", "a\r\nlast", "a\r\nlast\r\n", Path::Copy},
      {"spaces after the last line end", "a\r\n   ", "a\r\n   \r\n", Path::Copy},
      {"a CR at the end", "a\r\nb\r", "a\r\nb\r\n", Path::Copy},
      {"NUL bytes", std::string("a\0b\r\n\0\r\n", 7), "ab\r\n\r\n", Path::Copy},
      {"two NULs and LFs, as long as a line end", std::string("\0\0\n\r\n", 5), "\n\r\n\r\n",
       Path::Copy},
      {"a lone CR", "a\rb\r\n", "a\r\nb\r\n", Path::Copy},
      {"CR CR LF", "a\r\r\nb\r\n", "a\r\n\r\nb\r\n", Path::Copy},
      {"text after a Ctrl-Z", "a\r\nb\x1atail\r\nmore\x1a", "a\r\nb\r\n\x1atail\r\nmore\x1a",
       Path::Copy},
  };
  for (const Case& c : cases) {
    FakeBoard board(c.log);
    board.Disk.AddFile(kArchive, kOldArchive);
    EXPECT_EQ(board.Run(), 0) << c.what;
    EXPECT_EQ(board.File(kArchive), c.archive) << c.what;
    EXPECT_FALSE(board.Disk.Exists(kLog)) << c.what;
    EXPECT_EQ(PathName(PathTaken(board.Disk)), PathName(c.path)) << c.what;
  }
}

// Wherever the rename would leave the files otherwise than the copy does, the copy runs, with
// its own outcome.
TEST(ArchiveCallerLog, CopiesWhereARenameWouldTreatTheFilesOtherwise) {
  // This log copies to itself, so its text never rules out a rename; only the state of the files
  // does.
  const std::string copy(kPlainLog);
  struct Case {
    // The three texts are what each name should hold after the run, with "<missing>" where no file
    // is found. A run that fails before the log is touched counts as Copy, since no rename of the
    // log was recorded.
    std::string what;
    std::function<void(FakeBoard&)> setUp;
    int status;
    std::string log, archive, other;
    Path path = Path::Copy;
  };
  // The other name tells the ways apart. A second name of the archive keeps "old", while the
  // target of a linked archive receives the new text. A log with a second name is copied, as a
  // rename would leave the archive sharing its file with that name.
  const Case cases[] = {
      {"no archive yet", [](FakeBoard&) {}, 0, "<missing>", copy, "<missing>", Path::Rename},
      {"a read-only archive", [](FakeBoard& b) { b.Disk.AddFile(kArchive, "old", true); }, 75, copy,
       "old", "<missing>"},
      {"a directory of the archive's name", [](FakeBoard& b) { b.Disk.AddDirectory(kArchive); }, 75,
       copy, "<missing>", "<missing>"},
      // Its other name keeps the last period: a hard link is a history.
      {"an archive with a second name",
       [](FakeBoard& b) {
         b.Disk.AddFile(kOther, "old");
         b.Disk.AddHardLink(kArchive, kOther);
       },
       0, "<missing>", copy, "old", Path::Rename},
      {"an archive that is a symbolic link",
       [](FakeBoard& b) {
         b.Disk.AddFile(kOther, "old");
         b.Disk.AddSymbolicLink(kArchive, kOther);
       },
       0, "<missing>", copy, copy},
      // Refused before anything changes: the log could not be deleted once it is copied.
      {"a read-only log", [](FakeBoard& b) { b.Disk.SetReadOnly(kLog); }, 75, copy, "<missing>",
       "<missing>"},
      {"a log with a second name", [](FakeBoard& b) { b.Disk.AddHardLink(kOther, kLog); }, 0,
       "<missing>", copy, copy},
      {"a log that is a symbolic link",
       [](FakeBoard& b) {
         b.Disk.AddFile(kOther, kPlainLog);
         b.Disk.AddSymbolicLink(kLog, kOther);
       },
       0, "<missing>", copy, copy},
  };
  for (const Case& c : cases) {
    FakeBoard board(kPlainLog);
    c.setUp(board);
    EXPECT_EQ(board.Run(), c.status) << c.what;
    EXPECT_EQ(board.File(kLog), c.log) << c.what;
    EXPECT_EQ(board.File(kArchive), c.archive) << c.what;
    EXPECT_EQ(board.File(kOther), c.other) << c.what;
    EXPECT_EQ(PathName(PathTaken(board.Disk)), PathName(c.path)) << c.what;
  }
}

TEST(ArchiveCallerLog, ARefusedRenameFallsBackToTheCopy) {
  // An undisturbed run serves twice: it shows at which operation the rename comes, and its console
  // output is the model for the runs below.
  FakeBoard clean(kPlainLog);
  ASSERT_EQ(clean.Run(), 0);
  const std::vector<std::string>& operations = clean.Disk.OperationLog();
  std::size_t rename = 0;
  while (rename < operations.size() &&
         operations[rename].find(" Rename " + std::string(kLog)) == std::string::npos) {
    ++rename;
  }
  // Without a rename in the list there would be nothing to make fail, and the runs below would
  // prove nothing.
  ASSERT_LT(rename, operations.size());

  for (const DosFailure kind : {DosFailure::AccessDenied, DosFailure::DriveNotReady}) {
    FakeBoard board(kPlainLog);
    board.Disk.AddFile(kArchive, kOldArchive);
    // The index counts from 0 and the operations from 1. Just one operation fails, so the copy
    // that follows meets a working disk.
    board.Disk.FailOperations(rename + 1, 1, kind);
    EXPECT_EQ(board.Run(), 0) << DosFailureName(kind);
    EXPECT_EQ(board.File(kArchive), kPlainLog) << DosFailureName(kind);
    EXPECT_FALSE(board.Disk.Exists(kLog)) << DosFailureName(kind);
    // The refused rename is caught inside the archiving and not passed to the statement runner, so
    // the caller sees no trace of it.
    EXPECT_EQ(board.Console->Output, clean.Console->Output) << DosFailureName(kind);
  }
}

class ArchiveTest : public ::testing::Test {
 protected:
  // The archive's path is formed from this setting, and has to come out as kArchive for the checks
  // to find it.
  ArchiveTest() { run.Config.WorkDir = "C:\\WORK"; }
  // Gives the error number raised, or 0 for none. Without facts from the tally a rename is ruled
  // out at once, so the default always tests the copy.
  int Archive(const std::optional<DosFileFacts>& logAsItStands = std::nullopt) {
    return RaisedError([&] { ArchiveCallerLog(run.Context(), run.Runner, kLog, logAsItStands); });
  }
  // What the tally's second pass tells the archive.
  std::optional<DosFileFacts> Tally() {
    CallerLogTally tally(run.Context());
    tally.TallyCallerLog(kLog);
    return tally.LogAsItStands();
  }

  // The run keeps using this very disk object, so it is declared first.
  FakeFileSystem disk;
  TestRun run{disk};
};

TEST_F(ArchiveTest, ALogChangedSinceTheTallyIsCopied) {
  disk.AddFile(kLog, kPlainLog);
  const std::optional<DosFileFacts> tallied = Tally();
  ASSERT_TRUE(tallied.has_value());
  // The added line holds a NUL, hence the explicit length of 8. The log grows from 10 to 18 bytes
  // and no longer matches the tallied facts; a rename would carry the NUL along, whereas the copy
  // drops it and gives "three".
  const std::string grown = std::string(kPlainLog) + std::string("thr\0ee\r\n", 8);
  disk.AddFile(kLog, grown);
  EXPECT_EQ(Archive(tallied), 0);
  EXPECT_EQ(disk.Contents(kArchive), std::string(kPlainLog) + "three\r\n");
  EXPECT_EQ(PathName(PathTaken(disk)), PathName(Path::Copy));
}

// The copy is whole or not there: the log and the last archive stay as they were.
TEST_F(ArchiveTest, TheLogAndTheLastArchiveStayWhenTheArchiveCannotBeWritten) {
  const std::string log = "Caller #1\r\nUploaded X\r\n";
  struct Case {
    std::string what;
    int error;
    bool readOnly;
    std::uint64_t freeSpace;
  };
  // Each case has one cause of failure: the read-only archive has ample space, and the full disk
  // has 10 bytes free for a log of 23.
  const Case cases[] = {
      {"read-only archive", 75, true, 1000},
      {"disk full", 61, false, 10},
  };
  for (const Case& c : cases) {
    FakeFileSystem fresh;
    // The contents are swapped instead of making a new disk, because the run goes on referring to
    // this object.
    std::swap(disk, fresh);
    disk.AddFile(kLog, log);
    disk.AddFile(kArchive, "old\r\n", c.readOnly);
    disk.SetFreeSpace(c.freeSpace);
    EXPECT_EQ(Archive(), c.error) << c.what;
    // Closes whatever the failed archiving may have left open before the files are checked and the
    // next case swaps the disk.
    run.Files.CloseAll();
    EXPECT_EQ(disk.Contents(kLog), log) << c.what;
    EXPECT_EQ(disk.Contents(kArchive), "old\r\n") << c.what;
    // Just the two names may remain, so a half-written replacement left on disk fails the test.
    EXPECT_EQ(disk.FileNames(),
              (std::vector<std::string>{std::string(kArchive), std::string(kLog)}))
        << c.what;
  }
}

TEST_F(ArchiveTest, AWorkDirEndingInABackslashGivesTwoInARow) {
  disk.AddFile(kLog, "x\r\n");
  run.Config.WorkDir = "C:\\WORK\\";
  ArchiveCallerLog(run.Context(), run.Runner, "C:\\WORK\\\\CALLERS.LOG", std::nullopt);
  // The results list the name as it was formed, with both backslashes, while the file is found
  // under the usual path.
  EXPECT_EQ(run.Results.FilesWritten, std::vector<std::string>{"C:\\WORK\\\\CALLBACK.LOG"});
  EXPECT_EQ(disk.Contents(kArchive), "x\r\n");
}

}  // namespace
}  // namespace tolvarek
