/*
 * Runs HistoryFile against a fake set of files held as strings by path, so that a test can lay
 * down exact bytes, open the history and compare what is left. AddRun stands for one run: it opens
 * the file anew and adds one record, so a later run knows of an earlier one only through the
 * bytes. Records are told apart by their first count, and CallsOf reduces a list of them to those
 * counts, which shows which records are at hand and in what order.
 */
#include "files/history_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doubles/fake_growing_files.h"
#include "support/raised_error.h"

namespace tolvarek {
namespace {

const std::string kPath = "/srv/bbs/history.csv";

// The counts after the first stay 0, so with the usual dates a one-digit number gives a line of 54
// bytes, CR LF included. A longer dateRead makes the line longer.
HistoryRecord RecordOf(std::int64_t calls, std::string dateRead = "03-01-1992") {
  HistoryRecord record{std::move(dateRead), "03-08-1992", "03-01-92"};
  record.Counts[0] = calls;
  return record;
}

// Both ends are included. A last number below the first gives the header alone, as HistoryOf(1, 0)
// does.
std::string HistoryOf(std::int64_t firstCalls, std::int64_t lastCalls) {
  std::string history = HistoryHeaderLine();
  for (std::int64_t calls = firstCalls; calls <= lastCalls; ++calls)
    history += HistoryLineOf(RecordOf(calls));
  return history;
}

std::vector<std::int64_t> CallsOf(const std::vector<HistoryRecord>& records) {
  std::vector<std::int64_t> calls;
  for (const HistoryRecord& record : records) calls.push_back(record.Counts[0]);
  return calls;
}

class HistoryFileTest : public ::testing::Test {
 protected:
  std::string& Bytes() { return files_.Files[kPath]; }
  // Opens the history and adds a record of `calls` to it; the calls of the latest records then.
  std::vector<std::int64_t> AddRun(std::int64_t calls, std::size_t latest = 365) {
    HistoryFile history(files_, kPath, latest);
    history.Add(RecordOf(calls), messages_);
    return CallsOf(history.Latest());
  }

  FakeGrowingFiles files_;
  std::vector<std::string> messages_;
};

TEST_F(HistoryFileTest, EachRunAddsOneCommittedLine) {
  // The file is missing at this point, so the header and the first record go out in one write.
  EXPECT_EQ(AddRun(5), (std::vector<std::int64_t>{5}));
  EXPECT_EQ(Bytes(), HistoryOf(5, 5));
  EXPECT_EQ(AddRun(6), (std::vector<std::int64_t>{5, 6}));
  // Opened with room for 2 records, it finds 5 and 6; adding 7 makes three, so 5 is dropped from
  // memory while the file keeps it.
  EXPECT_EQ(AddRun(7, 2), (std::vector<std::int64_t>{6, 7}));
  EXPECT_EQ(Bytes(), HistoryOf(5, 7));
  EXPECT_EQ(files_.Committed[kPath], Bytes());
  EXPECT_EQ(messages_, std::vector<std::string>{});
}

// Only the header and the end are read: lines in the middle that are no records, which would end
// the run were they read, are never seen.
TEST_F(HistoryFileTest, ALongHistoryIsReadAtItsEndsOnly) {
  // The 5000 lines after the bad one take about 285,000 bytes, and the first read of 32 KiB
  // already holds over 500 of them, so reading stops well short of the bad line. The second header
  // is stripped because it would itself be a line that is no record.
  Bytes() = HistoryOf(1, 5000) + "not,a,record\r\n" +
            HistoryOf(5001, 10000).substr(HistoryHeaderLine().size());
  const std::vector<std::int64_t> latest = AddRun(10001);
  ASSERT_EQ(latest.size(), 365u);
  EXPECT_EQ(latest.front(), 10001 - 364);
  EXPECT_EQ(latest.back(), 10001);
}

// A line here takes about 1046 bytes, so the first 32 KiB hold only some 31 records. Doubling
// gives about 62, 125 and then 250, still short of 365; the next step would be 512 KiB, more than
// the 418 KB of records, so it is clipped to them and reading ends at the header. Of 401 records
// the latest 365 begin at 37.
TEST_F(HistoryFileTest, LongLinesAreReadFurtherBack) {
  std::string history = HistoryHeaderLine();
  for (std::int64_t calls = 1; calls <= 400; ++calls)
    history += HistoryLineOf(RecordOf(calls, std::string(1000, 'd')));
  Bytes() = history;
  const std::vector<std::int64_t> latest = AddRun(401);
  ASSERT_EQ(latest.size(), 365u);
  EXPECT_EQ(latest.front(), 37);
}

TEST_F(HistoryFileTest, ALineCutShortIsCutAwayBeforeTheRecordIsAdded) {
  struct Case {
    std::string before;
    std::string after;
    std::string said;
  };
  const std::string line6 = HistoryLineOf(RecordOf(6));
  const std::string many =
      " a line cut short (by a power failure or a failed run); they were cut away";
  // In the second case only the LF is lacking, yet the line is still cut: a line counts as whole
  // only once its LF is there. In the last case the header itself is cut short, so all 30 bytes go
  // and the file is begun again.
  const Case cases[] = {
      {HistoryOf(1, 5) + line6.substr(0, 20), HistoryOf(1, 6), "20 bytes were" + many},
      {HistoryOf(1, 5) + line6.substr(0, line6.size() - 1), HistoryOf(1, 6),
       std::to_string(line6.size() - 1) + " bytes were" + many},
      {HistoryOf(1, 0) + line6.substr(0, 1), HistoryOf(6, 6),
       "byte was a line cut short (by a power failure or a failed run); it was cut away"},
      {HistoryHeaderLine().substr(0, 30), HistoryOf(6, 6), "30 bytes were" + many},
  };
  for (const Case& c : cases) {
    Bytes() = c.before;
    // Add appends to the messages, so those of the case before must go first.
    messages_.clear();
    EXPECT_EQ(AddRun(6).back(), 6);
    EXPECT_EQ(Bytes(), c.after);
    EXPECT_EQ(messages_, std::vector<std::string>{kPath + ": its last " + c.said});
  }
}

// Opened only to read, it tells what adding would do, and leaves the file as it is, a missing one
// missing.
TEST_F(HistoryFileTest, OpenedToReadItTellsWhatAddingWouldDo) {
  struct Case {
    std::optional<std::string> bytes;
    bool begun;
    std::uint64_t cutShort;
    std::size_t runs;
  };
  const Case cases[] = {
      {std::nullopt, false, 0, 0},
      {"", false, 0, 0},
      {HistoryHeaderLine().substr(0, 30), false, 30, 0},
      {HistoryOf(1, 0), true, 0, 0},
      {HistoryOf(1, 3), true, 0, 3},
      {HistoryOf(1, 3) + "03-01", true, 5, 3},
  };
  for (const Case& c : cases) {
    // A missing file is one without an entry here, so the entry of the case before has to go.
    files_.Files.clear();
    if (c.bytes) Bytes() = *c.bytes;
    const HistoryFile history(files_, kPath, 365, GrowingAccess::Read);
    EXPECT_EQ(history.Begun(), c.begun) << c.bytes.value_or("<missing>");
    EXPECT_EQ(history.CutShort(), c.cutShort) << c.bytes.value_or("<missing>");
    EXPECT_EQ(history.Latest().size(), c.runs) << c.bytes.value_or("<missing>");
    // This has to be asked before the next line, whose operator[] adds an empty entry for a
    // missing path.
    EXPECT_EQ(files_.Files.contains(kPath), c.bytes.has_value());
    EXPECT_EQ(files_.Files[kPath], c.bytes.value_or(""));
  }
}

TEST_F(HistoryFileTest, AFileThatIsNoHistoryIsLeftAsItIs) {
  const std::string header = HistoryHeaderLine();
  struct Case {
    std::string bytes;
    std::string cause;
  };
  // The bad lines follow three good ones, so the offset told is the size of the header and those
  // three. A good record after the bad line, as in the second case, does not save the file: every
  // whole line read must be a record.
  const Case cases[] = {
      {"Date,Calls\r\n03-08-1992,12\r\n", "its first line is not \"" +
                                              header.substr(0, header.size() - 2) +
                                              "\", the header of a history"},
      {HistoryOf(1, 3) + "03-01-1992,03-08-1992,x,1\r\n" + HistoryLineOf(RecordOf(5)),
       "the line at byte offset " + std::to_string(HistoryOf(1, 3).size()) + ": 4 fields, not 14"},
      {HistoryOf(1, 3) + "a,b,c,1,2,3,4,5,6,7,8,9,10,two\r\n",
       "the line at byte offset " + std::to_string(HistoryOf(1, 3).size()) +
           ": log_handling is \"two\", not a whole number"},
  };
  for (const Case& c : cases) {
    Bytes() = c.bytes;
    EXPECT_EQ(RaisedError([&] { AddRun(6); }), 75) << c.bytes;
    EXPECT_EQ(RaisedDetail([&] { AddRun(6); }), kPath + ": cannot add to it: " + c.cause);
    // Opened only to read, as it is told to a run.
    EXPECT_EQ(RaisedDetail([&] { HistoryFile(files_, kPath, 365, GrowingAccess::Read); }),
              kPath + ": cannot add to it: " + c.cause);
    EXPECT_EQ(Bytes(), c.bytes);
  }
}

TEST_F(HistoryFileTest, ARefusalOrAFullDiskLeavesTheHistoryAsItWas) {
  using Step = FakeGrowingFiles::Step;
  struct Case {
    FakeGrowingFiles::Failure failure;
    int error;
    std::string detail;
  };
  const Case cases[] = {
      {{Step::Open, DosFault(DosFailure::PathNotFound, "No such file or directory")},
       76,
       "cannot open: No such file or directory"},
      {{Step::Open, DosFault(DosFailure::AccessDenied, "Is a directory")},
       75,
       "cannot open: Is a directory"},
      {{Step::Read, DosFault(DosFailure::DriveNotReady, "Input/output error")},
       71,
       "cannot read: Input/output error"},
      {{Step::CutTo, DosFault(DosFailure::WriteProtected, "Read-only file system")},
       70,
       "cannot write: Read-only file system"},
      {{Step::Append, std::nullopt}, 61, "cannot write: No space left on device"},
      {{Step::Append, DosFault(DosFailure::GeneralFailure, "Input/output error")},
       57,
       "cannot write: Input/output error"},
  };
  // The unfinished end is what makes Add call CutTo before it appends; without it the CutTo case
  // would meet no failure there.
  const std::string before = HistoryOf(1, 5) + "cut short";
  for (const Case& c : cases) {
    Bytes() = before;
    files_.FailAt = c.failure;
    const std::string expectedAfter =
        c.failure.At == Step::Append ? HistoryOf(1, 5) : before;  // the line cut short went
    // The run is made twice with the same failure, once for the text and once for the number.
    // After a failed Append the second run finds the unfinished end already gone, and must be
    // refused in the same words.
    EXPECT_EQ(RaisedDetail([&] { AddRun(6); }), kPath + ": " + c.detail);
    EXPECT_EQ(RaisedError([&] { AddRun(6); }), c.error) << c.detail;
    EXPECT_EQ(Bytes(), expectedAfter) << c.detail;
  }
}

}  // namespace
}  // namespace tolvarek
