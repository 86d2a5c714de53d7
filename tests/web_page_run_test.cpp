// Whole runs with a web page on the in-memory board: the page is the colour bulletin as written,
// written last, only by a run that has done everything else, and a page that cannot be written
// leaves the board's files done.
#include <gtest/gtest.h>

#include <string>

#include "files/html_page.h"
#include "support/fake_board.h"

namespace tolvarek {
namespace {

const std::string kPage = "/srv/www/callers.html";
const std::string kTitle = "Caller Information for Harbour Lights Node 1";

std::string PageOf(const FakeBoard& board) {
  const auto page = board.Outside.Files.find(kPage);
  return page == board.Outside.Files.end() ? "<missing>" : page->second;
}

TEST(WebPageRun, TheColourBulletinAsWrittenAndNothingElseChanged) {
  FakeBoard without;
  ASSERT_EQ(without.Run(), 0);
  FakeBoard with;
  with.Outputs[OutputRow("--html")] = kPage;
  ASSERT_EQ(with.Run(), 0);
  EXPECT_EQ(PageOf(with), HtmlPageOf(with.File(FakeBoard::kColourBulletin), kTitle));
  EXPECT_EQ(with.Console->Output, without.Console->Output);
  EXPECT_EQ(with.Messages.Lines, without.Messages.Lines);
  for (const std::string_view file : {FakeBoard::kColourBulletin, FakeBoard::kPlainBulletin,
                                      FakeBoard::kArchive, FakeBoard::kDateFile})
    EXPECT_EQ(with.File(file), without.File(file)) << file;
  EXPECT_EQ(with.Outside.PendingScratchFiles, 0);
}

// A drive that is not ready anywhere in the run, and retried: the page still shows the bulletin
// as the file holds it, no statement lost or doubled.
TEST(WebPageRun, RetriedStepsLeaveThePageTheBulletinsTwin) {
  for (std::uint64_t operation = 1; operation <= 120; ++operation) {
    FakeBoard board;
    board.Outputs[OutputRow("--html")] = kPage;
    board.Disk.FailOperations(operation, 1, DosFailure::DriveNotReady);
    if (board.Run(true, "C") != 0) continue;
    EXPECT_EQ(PageOf(board), HtmlPageOf(board.File(FakeBoard::kColourBulletin), kTitle))
        << operation;
  }
}

TEST(WebPageRun, AFailedRunWritesNoPage) {
  FakeBoard board;
  board.Outputs[OutputRow("--html")] = kPage;
  board.Outside.Files[kPage] = "last night's page";
  board.Disk.Remove(std::string(FakeBoard::kLog));
  EXPECT_EQ(board.Run(), 53);
  EXPECT_EQ(PageOf(board), "last night's page");
  EXPECT_EQ(board.Outside.PendingScratchFiles, 0);
}

TEST(WebPageRun, APageThatCannotBeWrittenEndsWithItsErrorNumber) {
  using Step = FakeOutsideFiles::Step;
  struct Case {
    Step at;
    std::optional<DosFault> fault;
    int status;
    std::string cause;
  };
  const Case cases[] = {
      {Step::Replace, DosFault(DosFailure::PathNotFound, "No such file or directory"), 76,
       "No such file or directory"},
      {Step::Replace, DosFault(DosFailure::AccessDenied, "Permission denied"), 75,
       "Permission denied"},
      {Step::Replace, DosFault(DosFailure::WriteProtected, "Read-only file system"), 70,
       "Read-only file system"},
      // Not ready is no question for the sysop here: the board's files are done.
      {Step::Replace, DosFault(DosFailure::DriveNotReady, "No medium found"), 71,
       "No medium found"},
      {Step::Write, std::nullopt, 61, "No space left on device"},
      {Step::Commit, DosFault(DosFailure::GeneralFailure, "Input/output error"), 57,
       "Input/output error"},
      {Step::Finish, DosFault(DosFailure::SharingViolation, "in use"), 70, "in use"},
  };
  for (const Case& c : cases) {
    FakeBoard board;
    board.Outputs[OutputRow("--html")] = kPage;
    board.Outside.Files[kPage] = "last night's page";
    board.Outside.FailAt = FakeOutsideFiles::Failure{c.at, c.fault};
    EXPECT_EQ(board.Run(true, "CCCC"), c.status) << c.cause;
    EXPECT_EQ(board.Messages.Lines,
              std::vector<std::string>{kPage + ": cannot write: " + c.cause +
                                       "; the board's own files are all done"});
    EXPECT_EQ(PageOf(board), "last night's page") << c.cause;
    EXPECT_EQ(board.Outside.PendingScratchFiles, 0) << c.cause;
    // The board's own files are done, and the console says nothing of the page.
    EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-08-1992\"\r\n") << c.cause;
    EXPECT_FALSE(board.Disk.Exists(FakeBoard::kLog)) << c.cause;
    EXPECT_EQ(board.Console->Output.find("ERROR"), std::string::npos) << c.cause;
  }
}

}  // namespace
}  // namespace tolvarek
