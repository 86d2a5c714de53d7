// Every way a run can end through the error trap, on a board in memory.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/fake_board.h"
#include "support/screen_text.h"

namespace tolvarek {
namespace {

// The missing-file test compares this with everything the run printed, so any banner or prompt
// written before it would fail that test. Lines end in CR LF, as the streamed console writes them.
const std::string kNotFound =
    "** ERROR - File or path not found.\r\n"
    "Run INSTALL again and include the correct path and files.\r\n";

// Reads the screen as it stands after the run, with scrolling and later overwriting applied,
// whereas tests on Output see the text in the order it was written. Leading spaces count: " <<
// Done >>" is expected with its first space.
std::string Row(const FakeBoard& board, int row) {
  return TrimmedRowText(board.Console->Shown, row);
}

// The number of the first operation of a run whose log line holds the text.
std::uint64_t OperationOnDisk(const FakeBoard& board, std::string_view text) {
  for (const std::string& line : board.Disk.OperationLog()) {
    // stoull reads the leading digits and stops at the first other character, so this relies on
    // each matching log line starting with its operation number. The first match wins when an
    // operation is repeated.
    if (line.find(text) != std::string::npos) return std::stoull(line);
  }
  // Zero means that no line matched; callers check for it before they aim a fault at the number.
  return 0;
}

// The same in a clean run of the standard board.
std::uint64_t OperationOn(std::string_view text) {
  // The number holds for another board only while that board does the same operations up to that
  // point, so callers inject the fault into a board with the same files and settings.
  FakeBoard clean;
  clean.Run();
  const std::uint64_t operation = OperationOnDisk(clean, text);
  // A fatal ASSERT needs a function that returns void, so a miss is recorded here without
  // stopping, and the caller goes on with 0.
  EXPECT_NE(operation, 0u) << "no operation on " << text;
  return operation;
}

TEST(ErrorTrap, MissingSettingsOrDateFile) {
  for (std::string_view missing : {FakeBoard::kSettings, FakeBoard::kDateFile}) {
    FakeBoard board;
    board.Disk.Remove(std::string(missing));
    ASSERT_EQ(board.Run(), 53) << missing;
    EXPECT_EQ(board.Console->Output, kNotFound) << missing;
    // Missing settings mean a run started outside the board's folder, most likely.
    const std::string hint = missing == FakeBoard::kSettings
                                 ? " (run tolvarek in the board's folder, the one that holds "
                                   "tolvarek.def)"
                                 : "";
    EXPECT_EQ(
        board.Messages.Lines,
        std::vector<std::string>{std::string(missing) + ": cannot open: file not found" + hint});
    // The log is unchanged and no colour bulletin exists, which shows that the run stopped before
    // it did any of the board's work.
    EXPECT_EQ(board.File(FakeBoard::kLog), "Caller #1\r\n");
    EXPECT_FALSE(board.Disk.Exists(FakeBoard::kColourBulletin));
  }
}

TEST(ErrorTrap, MissingCallerLogOrWorkDirectory) {
  struct Case {
    std::string workDir;
    int status;
    std::string message;
  };
  // With the log gone, the status tells the two causes apart: 53 when the work directory exists
  // but the file does not, 76 when the directory itself is absent. The screen text is the same for
  // both apart from the path.
  for (const Case& c :
       {Case{"c:\\work", 53, "file not found"}, Case{"c:\\nowhere", 76, "path not found"}}) {
    FakeBoard board;
    board.Disk.Remove(std::string(FakeBoard::kLog));
    board.Disk.AddFile(FakeBoard::kSettings, "b,1,c:\\bull\\info," + c.workDir + ",0");
    ASSERT_EQ(board.Run(false), c.status);
    // The settings give the path in lower case, while both the screen and the message show it in
    // upper case.
    const std::string upper = c.workDir == "c:\\work" ? "C:\\WORK" : "C:\\NOWHERE";
    EXPECT_EQ(Row(board, 3), "Optimizing " + upper + "\\CALLERS.LOG");
    EXPECT_EQ(Row(board, 5), "Please wait ...");
    EXPECT_EQ(Row(board, 6), "");
    EXPECT_EQ(Row(board, 7), "ERROR **  CALLERS.LOG missing in path " + upper);
    EXPECT_EQ(Row(board, 8), "Please check with INSTALL or your Wendmore Work Directory.");
    EXPECT_EQ(board.Messages.Lines,
              std::vector<std::string>{upper + "\\CALLERS.LOG: cannot open: " + c.message});
    EXPECT_FALSE(board.Disk.Exists(FakeBoard::kColourBulletin));
    EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-01-1992\"\r\n");
  }
}

TEST(ErrorTrap, ALongWorkDirStartsOnTheNextRow) {
  FakeBoard board;
  const std::string workDir = "C:\\" + std::string(8, 'W') + "\\" + std::string(8, 'O') + "\\" +
                              std::string(8, 'R') + "\\" + std::string(8, 'K') + "\\ZZZZ";
  // The text up to and including the space after "path" takes 38 columns, and 38 + 43 = 81, one
  // more than an 80-column row holds. A path one character shorter would fit, and the test would
  // no longer reach the wrap.
  ASSERT_EQ(workDir.size(), 43u);
  board.Disk.AddFile(FakeBoard::kSettings, "b,1,c:\\bull\\info," + workDir + ",0");
  ASSERT_EQ(board.Run(false), 76);
  EXPECT_EQ(Row(board, 7), "ERROR **  CALLERS.LOG missing in path");
  EXPECT_EQ(Row(board, 8), workDir);
  EXPECT_EQ(Row(board, 9), "Please check with INSTALL or your Wendmore Work Directory.");
}

TEST(ErrorTrap, MissingBulletinDirectoryAndBadBulletinName) {
  struct Case {
    std::string bulletinBase;
    int status;
    std::string row18, row19, message;
  };
  const std::string ninthLetter =
      ": not a DOS name: a part has more than eight characters before its dot (the ninth begins "
      "the extension)";
  // The wrap follows from the lengths: the name message has 49 characters. After "Saving -
  // C:\ABCDEFGHI.CLR - " (28) it ends at column 77 and stays on the row; after the CALLINFORMATION
  // path (39) it would need 88 and moves down whole.
  const Case cases[] = {
      {"c:\\nodir\\info", 76, "Saving - C:\\NODIR\\INFO.CLR - ** ERROR - File or path not found.",
       "Run INSTALL again and include the correct path and files.",
       "C:\\NODIR\\: cannot save INFO.CLR in this folder: path not found"},
      {"c:\\abcdefghi", 64,
       "Saving - C:\\ABCDEFGHI.CLR - ** ERROR - File name bad.  Check with INSTALL.EXE", "",
       "C:\\ABCDEFGHI.CLR" + ninthLetter},
      // The message does not fit after a longer path, so it starts on the next row.
      {"c:\\bull\\callinformation", 64, "Saving - C:\\BULL\\CALLINFORMATION.CLR -",
       "** ERROR - File name bad.  Check with INSTALL.EXE",
       "C:\\BULL\\CALLINFORMATION.CLR" + ninthLetter},
  };
  for (const Case& c : cases) {
    FakeBoard board;
    board.Disk.AddFile(FakeBoard::kSettings, "b,1," + c.bulletinBase + ",c:\\work,0");
    ASSERT_EQ(board.Run(false), c.status) << c.bulletinBase;
    EXPECT_EQ(Row(board, 18), c.row18) << c.bulletinBase;
    EXPECT_EQ(Row(board, 19), c.row19) << c.bulletinBase;
    EXPECT_EQ(board.Messages.Lines, std::vector<std::string>{c.message}) << c.bulletinBase;
    EXPECT_EQ(board.File(FakeBoard::kLog), "Caller #1\r\n");
    EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-01-1992\"\r\n");
  }
}

TEST(ErrorTrap, UntrappedErrorsGetTheStandardReport) {
  // The address may change from build to build, so only its form is checked. regex_match must
  // cover the whole output, so nothing may be printed before or after the report.
  const std::regex report(
      "\r\nInput past end of file in line 441 of module TOLVAREK at address "
      "[0-9A-F]{4}:[0-9A-F]{4}\r\n");
  FakeBoard redirected;
  // Only four of the five values are given, so the read runs into the end of the file while
  // looking for the fifth.
  redirected.Disk.AddFile(FakeBoard::kSettings, "b,1,c:\\bull\\info,c:\\work\r\n");
  ASSERT_EQ(redirected.Run(/*streamConsole=*/true), 62);
  EXPECT_TRUE(std::regex_match(redirected.Console->Output, report)) << redirected.Console->Output;
  EXPECT_EQ(redirected.Messages.Lines,
            std::vector<std::string>{
                "C:\\TOLVAREK.DEF: cannot read: the file ends before the value being read"});
  EXPECT_EQ(redirected.Keys->KeysAwaited, 0);

  // On a terminal the report waits for one key, after forgetting what was typed ahead. No
  // screen has been drawn yet, so the report flows at the terminal's cursor.
  FakeBoard terminal;
  terminal.Disk.AddFile(FakeBoard::kSettings, "b,1,c:\\bull\\info,c:\\work\r\n");
  ASSERT_EQ(terminal.Run(/*streamConsole=*/false, "x", /*keyboardRedirected=*/false), 62);
  // The same statement fails at the same address in every run.
  EXPECT_EQ(terminal.Console->Output,
            redirected.Console->Output + "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(terminal.Keys->Discards, 1);
  EXPECT_EQ(terminal.Keys->KeysAwaited, 1);
}

TEST(ErrorTrap, DriveNotReadyAtTheColourBulletin) {
  const std::uint64_t open = OperationOn("FactsOf C:\\BULL\\INFO.CLR");
  FakeBoard clean;
  ASSERT_EQ(clean.Run(false), 0);
  // Keys other than C and Q are passed over until an answer comes. The last literal is split
  // because "\x1bC" would be read as one longer hex escape, taking the C as a digit.
  for (std::string_view keys : {"C", "c",
                                "x\r1\x1b"
                                "C"}) {
    FakeBoard board;
    // Just one operation fails, so the retry after C finds the drive ready.
    board.Disk.FailOperations(open, 1, DosFailure::DriveNotReady);
    ASSERT_EQ(board.Run(false, keys), 0) << keys;
    EXPECT_EQ(Row(board, 18), "Saving - C:\\BULL\\INFO.CLR - ** ERROR - Disk drive not ready");
    EXPECT_EQ(Row(board, 19), "Press C to continue, Q to quit:");
    // Only the first 11 columns are compared, because the move's own " << Done >>" goes to column
    // 44 of the same row.
    EXPECT_EQ(Row(board, 20).substr(0, 11), " << Done >>");
    EXPECT_EQ(board.File(FakeBoard::kColourBulletin), clean.File(FakeBoard::kColourBulletin));
    EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-08-1992\"\r\n");
    // A failure the sysop got past is nothing to tell.
    EXPECT_TRUE(board.Messages.Lines.empty());
  }
}

TEST(ErrorTrap, QuitOrExhaustedInputEndsWithTheDriveStatus) {
  const std::uint64_t open = OperationOn("FactsOf C:\\BULL\\INFO.CLR");
  // "xyz" holds no answer and "" holds no key at all; both run out of input at the prompt, and
  // that ends the run just as Q does.
  for (std::string_view keys : {"Q", "q", "xyz", ""}) {
    FakeBoard board;
    board.Disk.FailOperations(open, 1, DosFailure::DriveNotReady);
    ASSERT_EQ(board.Run(true, keys), 71) << keys;
    EXPECT_EQ(board.File(FakeBoard::kLog), "Caller #1\r\n");
    EXPECT_EQ(board.File(FakeBoard::kDateFile), "\"03-01-1992\"\r\n");
    EXPECT_EQ(board.Console->Output.find("Hit any key"), std::string::npos);
    EXPECT_EQ(board.Messages.Lines,
              std::vector<std::string>{"C:\\BULL\\INFO.CLR: cannot open: drive not ready"});
    EXPECT_EQ(board.Disk.OpenHandleCount(), 0);
  }
}

TEST(ErrorTrap, ADriveThatStaysNotReadyAsksAgain) {
  const std::uint64_t open = OperationOn("FactsOf C:\\BULL\\INFO.CLR");
  FakeBoard board;
  // Two operations in a row fail, so the first retry fails as well and the prompt comes back. Each
  // prompt uses up one C of the "CC" below.
  board.Disk.FailOperations(open, 2, DosFailure::DriveNotReady);
  ASSERT_EQ(board.Run(false, "CC"), 0);
  // The "Moving" line ends on row 24 and the window scrolls once; its " << Done >>" still goes
  // to row 20, column 44.
  const std::string expected[] = {
      "Saving - C:\\BULL\\INFO.CLR - ** ERROR - Disk drive not ready",
      "Press C to continue, Q to quit:",
      "** ERROR - Disk drive not ready",
      "Press C to continue, Q to quit:" + std::string(12, ' ') + " << Done >>",
      " << Done >>",
      "Saving - C:\\BULL\\INFO.BBS -  << Done >>",
      "Moving CALLERS.LOG into CALLBACK.LOG File -",
      "",
  };
  // The scroll moves the first "Saving" line up to row 17, from row 18 where a single failure
  // leaves it. On the second prompt's row, 31 characters of text and 12 spaces put " << Done >>"
  // at column 44.
  for (int row = 17; row <= 24; ++row)
    EXPECT_EQ(Row(board, row), expected[row - 17]) << "row " << row;
}

TEST(ErrorTrap, ARetriedSettingsReadGetsTheSameFiveValues) {
  // Spaces before the first field take the read into the settings file's second block, where
  // the drive fails; the retried statement starts again from the first field.
  const std::string settings = std::string(70000, ' ') + "Harbour,01,c:\\bull\\info,c:\\work,0\r\n";
  FakeBoard clean;
  clean.Disk.AddFile(FakeBoard::kSettings, settings);
  ASSERT_EQ(clean.Run(), 0);
  // The blocks are 65536 bytes long, so the 70000 spaces leave 4464 of them at the start of the
  // second block, ahead of the first field. The clean board needs the same settings, or this
  // number would point at a different operation.
  const std::uint64_t secondBlock = OperationOnDisk(clean, "TOLVAREK.DEF @65536");
  ASSERT_NE(secondBlock, 0u);

  FakeBoard board;
  board.Disk.AddFile(FakeBoard::kSettings, settings);
  board.Disk.FailOperations(secondBlock, 1, DosFailure::DriveNotReady);
  ASSERT_EQ(board.Run(true, "C"), 0);
  // Proves that the fault was really met; without this check the comparisons below would also pass
  // if no read had failed.
  EXPECT_NE(board.Console->Output.find("Disk drive not ready"), std::string::npos);
  // Values lost or shifted by the retry would show up as a difference from the clean board's
  // files.
  EXPECT_EQ(board.File(FakeBoard::kPlainBulletin), clean.File(FakeBoard::kPlainBulletin));
  EXPECT_EQ(board.File(FakeBoard::kArchive), clean.File(FakeBoard::kArchive));
}

}  // namespace
}  // namespace tolvarek
