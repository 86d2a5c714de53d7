/*
 * Drives the file table, and the log reader beside it, against a fake disk that counts its
 * operations and can be told to make chosen ones fail. The first tests go call by call through
 * numbers, modes, deleting, renaming, blocks, failures and retries. The middle ones cover how line
 * ends are recognised and LFs alone are noted. The last ones run a whole archive of a caller log,
 * undisturbed at first to get the expected files and the numbers of the disk operations, then
 * again with one operation failing, and compare errors and files.
 */
#include "textio/file_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>

#include "doubles/fake_file_system.h"
#include "support/raised_error.h"
#include "textio/buffered_lines.h"
#include "textio/direct_runner.h"
#include "textio/input_file.h"
#include "textio/log_reader.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

// Three lines of which the last reaches the last byte of the first block; the CR LF that ends
// it is left for the caller to add, so that the CR ends the block and the LF starts the next.
std::string LinesUpToABlockEnd() {
  // A line may hold 32,767 characters, so one line could not fill the block. Two lines of 30,000
  // with their ends take 60,004 bytes, and 5,531 c's bring the text to 65,535, one byte short of
  // the block.
  const std::size_t line = 30000;
  return std::string(line, 'a') + "\r\n" + std::string(line, 'b') + "\r\n" +
         std::string(kFileBlockSize - 1 - 2 * (line + 2), 'c');
}

class FileTableTest : public testing::Test {
 protected:
  FileTableTest() {
    disk.AddFile("C:\\WORK\\CALLERS.LOG", "one\r\ntwo\r\n");
    disk.AddFile("C:\\WORK\\LOCKED.TXT", "locked", true);
    disk.AddDirectory("C:\\BULL");
  }
  void Print(FileNumber number, std::string_view bytes) {
    // The column is cut to eight bits: a statement of 1,000 bytes sets 232. Tests that look at the
    // column use short statements or call WriteStatement themselves.
    files.WriteStatement(number, bytes, static_cast<std::uint8_t>(bytes.size()));
  }

  // Declared before the table, so it is destroyed after it: the table's destructor closes handles
  // on this disk.
  FakeFileSystem disk;
  FileTable files{disk};
};

TEST_F(FileTableTest, NextFreeFileNumberIsTheSmallestNotOpen) {
  EXPECT_EQ(files.NextFreeFileNumber(), 1);
  files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Input);
  EXPECT_EQ(files.NextFreeFileNumber(), 2);
  files.OpenFile("WORK\\CALLERS.LOG", 2, FileMode::Input);
  files.CloseFile(1);
  EXPECT_EQ(files.NextFreeFileNumber(), 1);
}

TEST_F(FileTableTest, OpenChecksInOrder) {
  // Number 3 stays open through the table below, which gives the rows that expect 55 something to
  // collide with.
  files.OpenFile("WORK\\CALLERS.LOG", 3, FileMode::Input);
  // Rows with two faults show which check comes first. A,B under number 0 gives 64, so the name is
  // checked before the number; a missing file under the taken number 3 gives 55, before the disk
  // is asked for it. c:/work//callers.log collides with the open file although it is spelled with
  // slashes, one of them doubled. D:X.LOG needs the current directory of a drive that is not there
  // and gives 68, while D:\X.LOG is a good name that leads nowhere, 76.
  const struct {
    std::string_view name;
    FileNumber number;
    FileMode mode;
    int error;
  } cases[] = {
      {"", 0, FileMode::Input, 52},
      {"A,B", 0, FileMode::Input, 64},
      {"WORK\\CALL*.LOG", 1, FileMode::Input, 64},
      {"COM1:", 1, FileMode::Output, 64},
      {"WORK\\CALLERS.LOG", 0, FileMode::Input, 52},
      {"WORK\\CALLERS.LOG", 256, FileMode::Input, 52},
      {"WORK\\CALLERS.LOG", -1, FileMode::Input, 52},
      {"WORK\\CALLERS.LOG", -2, FileMode::Input, 52},
      {"WORK\\NONE.LOG", 3, FileMode::Input, 55},
      {"WORK\\CALLERS.LOG", 1, FileMode::Output, 55},
      {"c:/work//callers.log", 1, FileMode::Output, 55},
      {"WORK\\NONE.LOG", 1, FileMode::Input, 53},
      {"NODIR\\X.LOG", 1, FileMode::Input, 76},
      {"NODIR\\X.LOG", 1, FileMode::Output, 76},
      {"WORK\\LOCKED.TXT", 1, FileMode::Output, 75},
      {"D:X.LOG", 1, FileMode::Input, 68},
      {"D:\\X.LOG", 1, FileMode::Input, 76},
      {"WORK\\CALLERS.LOG", 1, FileMode::Input, 0},
      {"WORK\\LOCKED.TXT", 255, FileMode::Input, 0},
      {"BULL\\NEWS.BBS", 1, FileMode::Output, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedError([&] { files.OpenFile(c.name, c.number, c.mode); }), c.error) << c.name;
    if (c.error == 0) files.CloseFile(c.number);
  }
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.BBS"), "");
  // The one handle left is that of number 3: the refused opens kept none.
  EXPECT_EQ(disk.OpenHandleCount(), 1);
}

TEST_F(FileTableTest, EachOperationWantsItsMode) {
  files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Input);
  files.OpenFile("BULL\\NEWS.BBS", 2, FileMode::Output);
  std::string line;
  DirectRunner runner;
  // Number 1 is open for input and 2 for output; 0, 9 and 300 are not open. Reading from an output
  // file gives 62, where the other wrong uses of a mode give 54. Closing a number that is not
  // open, even one out of range, is no error.
  const struct {
    std::string_view what;
    std::function<void()> operation;
    int error;
  } cases[] = {
      {"end test, not open", [&] { files.AtEndOfFile(9); }, 52},
      {"end test, output", [&] { files.AtEndOfFile(2); }, 54},
      {"line, not open", [&] { files.ReadLine(0, line); }, 52},
      {"line, output", [&] { files.ReadLine(2, line); }, 62},
      {"text field, output", [&] { files.ReadTextField(2); }, 62},
      {"integer field, output", [&] { files.ReadIntegerField(2); }, 62},
      {"integer field, not open", [&] { files.ReadIntegerField(300); }, 52},
      {"print, not open", [&] { files.WriteStatement(9, "x", 1); }, 52},
      {"print, input", [&] { files.WriteStatement(1, "x", 1); }, 54},
      {"column, input", [&] { files.OutputColumn(1); }, 54},
      {"column, not open", [&] { files.OutputColumn(0); }, 52},
      {"commit, input", [&] { files.CommitFile(1); }, 54},
      {"remainder, to input",
       [&] {
         LogReader log(disk, runner, {});
         log.Open("WORK\\CALLERS.LOG");
         log.CopyRemainder(files, 1);
       },
       54},
      {"mark, output", [&] { files.MarkInput(2); }, 54},
      {"close, not open", [&] { files.CloseFile(9); }, 0},
      {"close, out of range", [&] { files.CloseFile(-5); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedError(c.operation), c.error) << c.what;
}

TEST_F(FileTableTest, OutputNeverAppends) {
  disk.AddFile("C:\\BULL\\NEWS.BBS", std::string(1000, 'o'));
  disk.AddFile("C:\\BULL\\NEWS.CLR", std::string(1000, 'o'));
  files.OpenFile("BULL\\NEWS.BBS", 1, FileMode::Output);
  files.OpenFile("BULL\\NEWS.CLR", 2, FileMode::Output);
  Print(1, "0123456789");
  EXPECT_EQ(files.OutputColumn(1), 10);
  // The ten bytes still wait in the buffer, so the disk shows the old file.
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.BBS")->size(), 1000u);  // cut at the first write
  files.CloseFile(1);
  files.CloseFile(2);
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.BBS"), "0123456789");
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.CLR"), "");
}

TEST_F(FileTableTest, WritesBlocksAsTheyFill) {
  files.OpenFile("BULL\\BIG.LOG", 1, FileMode::Output);
  std::string expected;
  // Statements run from 2 to 501 bytes with their line ends, so blocks fill up in the middle of
  // them.
  for (int i = 0; expected.size() < 3 * kFileBlockSize; ++i) {
    const std::string statement(static_cast<std::size_t>(i % 500), static_cast<char>('A' + i % 26));
    Print(1, statement + "\r\n");
    expected += statement + "\r\n";
  }
  // Three blocks or more were printed; the last part may still wait in the buffer, so two are
  // asked for.
  EXPECT_GE(disk.Contents("C:\\BULL\\BIG.LOG")->size(), 2 * kFileBlockSize);
  files.CommitFile(1);
  EXPECT_EQ(disk.Contents("C:\\BULL\\BIG.LOG"), expected);
  files.CloseFile(1);
  EXPECT_EQ(disk.Contents("C:\\BULL\\BIG.LOG"), expected);
}

TEST_F(FileTableTest, DeleteFilesByName) {
  // BBS\* finds nothing because a pattern without an extension does not match these names, which
  // have one. A directory that is missing gives 53 here, not the 76 of an open. The open file is
  // refused with 55 and stays.
  const struct {
    std::string_view name;
    int error;
    std::vector<std::string> left;  // in C:\BBS, of A.LOG, B.LOG, C.RO (read-only), D.TXT (open)
  } cases[] = {
      {"BBS\\*.LOG", 0, {"C.RO", "D.TXT"}},
      {"\\bbs\\b.log", 0, {"A.LOG", "C.RO", "D.TXT"}},
      {"BBS\\?.*", 75, {"C.RO", "D.TXT"}},  // A.LOG and B.LOG go before C.RO refuses
      {"BBS\\*.TXT", 55, {"A.LOG", "B.LOG", "C.RO", "D.TXT"}},
      {"BBS\\X*.*", 53, {"A.LOG", "B.LOG", "C.RO", "D.TXT"}},
      {"BBS\\*", 53, {"A.LOG", "B.LOG", "C.RO", "D.TXT"}},
      {"NODIR\\*.*", 53, {"A.LOG", "B.LOG", "C.RO", "D.TXT"}},
      {"BBS\\A,B", 64, {"A.LOG", "B.LOG", "C.RO", "D.TXT"}},
  };
  for (const auto& c : cases) {
    FakeFileSystem board;
    FileTable table(board);
    for (std::string_view name : {"A.LOG", "B.LOG", "D.TXT"})
      board.AddFile("C:\\BBS\\"s += name, "");
    board.AddFile("C:\\BBS\\C.RO", "", true);
    table.OpenFile("BBS\\D.TXT", 1, FileMode::Input);
    EXPECT_EQ(RaisedError([&] { table.DeleteFiles(c.name); }), c.error) << c.name;
    EXPECT_EQ(board.ListNormalFiles("C:\\BBS\\"), c.left) << c.name;
  }
}

TEST_F(FileTableTest, RenameFile) {
  disk.AddFile("C:\\WORK\\CALLBACK.LOG", "old");
  // CALLBACK.LOG is open while these rows run, so it can be neither the old name nor the new one.
  // The rows fail without moving a file, which the listing after the last rename confirms.
  const struct {
    std::string_view from;
    std::string_view to;
    int error;
  } cases[] = {
      {"WORK\\CALLERS.LOG", "WORK\\LOCKED.TXT", 75},
      {"WORK\\CALLERS.LOG", "NODIR\\X.LOG", 76},
      {"WORK\\NONE.LOG", "WORK\\X.LOG", 53},
      {"WORK\\CALLERS.LOG", "WORK\\*.LOG", 64},
      {"WORK\\CALLBACK.LOG", "WORK\\X.LOG", 55},
      {"WORK\\CALLERS.LOG", "WORK\\CALLBACK.LOG", 55},
  };
  files.OpenFile("WORK\\CALLBACK.LOG", 1, FileMode::Input);
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedError([&] { files.RenameFile(c.from, c.to); }), c.error) << c.from << c.to;
  }
  files.CloseFile(1);
  files.RenameFile("work\\callers.log", "WORK\\CALLBACK.LOG");
  EXPECT_EQ(disk.FileNames(),
            (std::vector<std::string>{"C:\\WORK\\CALLBACK.LOG", "C:\\WORK\\LOCKED.TXT"}));
  EXPECT_EQ(disk.Contents("C:\\WORK\\CALLBACK.LOG"), "one\r\ntwo\r\n");
}

// A folder is made where nothing is, and the directory that holds it committed, so that a power
// failure does not take it away again.
TEST_F(FileTableTest, MakeDirectory) {
  const struct {
    std::string_view name;
    int error;
  } cases[] = {
      {"NODIR\\SUB", 76},
      {"WORK", 75},
      {"WORK\\CALLERS.LOG", 75},
      {"BAD+NAME", 64},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedError([&] { files.MakeDirectory(c.name); }), c.error) << c.name;
  }
  files.MakeDirectory("c:\\bull\\archive");
  EXPECT_EQ(RaisedError([&] { files.OpenFile("BULL\\ARCHIVE\\NEW.CLR", 1, FileMode::Output); }), 0);
  files.CloseFile(1);
  const std::vector<std::string>& log = disk.OperationLog();
  const auto made = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.ends_with(" MakeDirectory C:\\BULL\\ARCHIVE");
  });
  ASSERT_TRUE(made != log.end() && made + 1 != log.end());
  EXPECT_TRUE(made[1].ends_with(" CommitDirectory C:\\BULL")) << made[1];
}

TEST_F(FileTableTest, CopyRemainderKeepsWhatFollowsACtrlZ) {
  // The literal is split after \x1a because the a and f of the word after it are hex digits and
  // would be taken into the escape. With 100,000 x's the text is longer than a block of 65,536
  // bytes.
  const std::string after =
      "\x1a"
      "after\r\n\x1a"
      "more" +
      std::string(100000, 'x');
  disk.AddFile("C:\\WORK\\CALLERS.LOG", "one\r\ntwo" + after);
  disk.AddFile("C:\\WORK\\PLAIN.LOG", "one\r\n");
  files.OpenFile("WORK\\COPY1", 3, FileMode::Output);
  files.OpenFile("WORK\\COPY2", 4, FileMode::Output);
  DirectRunner runner;
  LogReader log(disk, runner, {});
  LogReader plain(disk, runner, {});
  log.Open("WORK\\CALLERS.LOG");
  plain.Open("WORK\\PLAIN.LOG");
  for (LogReader* reader : {&log, &plain}) {
    while (!reader->Next().Lines.empty()) {
    }
  }
  // The drive fails in the middle of the copy; made again, the copy goes on where it stopped.
  disk.FailOperations(disk.OperationCount() + 3, 1, DosFailure::DriveNotReady);
  EXPECT_EQ(RaisedError([&] { log.CopyRemainder(files, 3); }), 71);
  log.CopyRemainder(files, 3);
  plain.CopyRemainder(files, 4);
  EXPECT_TRUE(log.Next().Lines.empty());
  files.CloseAll();
  EXPECT_EQ(disk.Contents("C:\\WORK\\COPY1"), after);
  EXPECT_EQ(disk.Contents("C:\\WORK\\COPY2"), "");
}

TEST_F(FileTableTest, AbandonedFilesKeepTheirOldContents) {
  disk.AddFile("C:\\BULL\\NEWS.BBS", "old");
  files.OpenFile("BULL\\NEWS.BBS", 1, FileMode::Output);
  Print(1, "never written");
  files.AbandonFile(1);
  EXPECT_FALSE(files.IsOpen(1));
  // The old file is cut at the first block write, and none took place.
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.BBS"), "old");
  EXPECT_EQ(disk.OpenHandleCount(), 0);
}

TEST_F(FileTableTest, CloseAllReleasesEveryFileAndReportsTheFirstFailure) {
  files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Input);
  files.OpenFile("BULL\\NEWS.BBS", 2, FileMode::Output);
  files.OpenFile("BULL\\NEWS.CLR", 3, FileMode::Output);
  Print(2, "bbs");
  Print(3, "clr");
  // Operations of the closes: Close of 1, Truncate and WriteAt of 2 (failing), then 3.
  disk.FailOperations(disk.OperationCount() + 2, 1, DosFailure::WriteFault);
  EXPECT_EQ(RaisedError([&] { files.CloseAll(); }), 25);
  EXPECT_EQ(disk.OpenHandleCount(), 0);
  EXPECT_EQ(files.NextFreeFileNumber(), 1);
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.CLR"), "clr");
  files.CloseAll();
}

TEST_F(FileTableTest, AShortWriteIsDiskFullAndClosesTheFile) {
  // Two statements leave 2,000 bytes in the buffer, of which 1,500 fit at the close. 65,536 /
  // 1,000 + 1 = 66 statements make 66,000 bytes, so the 66th overflows the buffer and meets the
  // full disk during a print. In the last row the close first cuts the old file and then writes,
  // and that second operation takes half of its 3,000 bytes.
  const struct {
    std::string_view what;
    std::function<void(FakeFileSystem&)> fill;
    std::size_t statements;  // of 1,000 bytes each
    std::size_t kept;
  } cases[] = {
      {"free space runs out at close", [](FakeFileSystem& d) { d.SetFreeSpace(1500); }, 2, 1500},
      {"free space runs out at a full buffer", [](FakeFileSystem& d) { d.SetFreeSpace(1500); },
       kFileBlockSize / 1000 + 1, 1500},
      {"a short write at close",
       [](FakeFileSystem& d) { d.FailWithShortWrite(d.OperationCount() + 2); }, 3, 1500},
  };
  for (const auto& c : cases) {
    FakeFileSystem full;
    FileTable table(full);
    full.AddDirectory("C:\\BULL");
    table.OpenFile("BULL\\NEWS.BBS", 1, FileMode::Output);
    c.fill(full);
    int error = 0;
    for (std::size_t i = 0; i < c.statements && error == 0; ++i) {
      error = RaisedError([&] { table.WriteStatement(1, std::string(1000, 'x'), 0); });
    }
    // After a failed print the table should have closed the file itself; closing it here as well
    // would hide a file left open.
    if (error == 0) error = RaisedError([&] { table.CloseFile(1); });
    EXPECT_EQ(error, 61) << c.what;
    EXPECT_FALSE(table.IsOpen(1)) << c.what;
    EXPECT_EQ(full.OpenHandleCount(), 0) << c.what;
    EXPECT_EQ(full.Contents("C:\\BULL\\NEWS.BBS")->size(), c.kept) << c.what;
  }
}

// A failure found in a file's bytes says where; one the disk reported keeps the disk's words.
TEST_F(FileTableTest, ReadFailuresSayWhereInTheFile) {
  const std::string longText(40000, 'x');
  disk.AddFile("C:\\LONG.LOG", "one\r\ntwo\r\n" + longText + "\r\nfour\r\n");
  // abc and its comma take offsets 0 to 3, so the number starts at 4; 99999, CR and LF end at 10,
  // and the long field starts at 11.
  disk.AddFile("C:\\FIELDS.DEF", "abc,99999\r\n" + longText);
  files.OpenFile("FIELDS.DEF", 2, FileMode::Input);
  std::string line;
  DirectRunner runner;
  LogReader log(disk, runner, {});
  log.Open("LONG.LOG");
  ASSERT_EQ(log.Next().Lines.front(), "one");  // read by a statement, the buffer empty
  ASSERT_EQ(log.Next().Lines.size(), 1u);      // "two": the long line is no plain one
  EXPECT_EQ(RaisedDetail([&] { log.Next(); }),
            "C:\\LONG.LOG: cannot read: line 3, at byte offset 10, is longer than 32,767 "
            "characters");
  files.ReadTextField(2);
  EXPECT_EQ(RaisedDetail([&] { files.ReadIntegerField(2); }),
            "C:\\FIELDS.DEF: cannot read: the number at byte offset 4 is beyond -32768 to 32767");
  // The refused number was left unread, so it is taken here as text; the next read then meets the
  // long field.
  files.ReadTextField(2);
  EXPECT_EQ(RaisedDetail([&] { files.ReadTextField(2); }),
            "C:\\FIELDS.DEF: cannot read: the field at byte offset 11 is longer than 32,767 "
            "characters");

  disk.AddFile("C:\\EMPTY.DEF", "");
  files.OpenFile("EMPTY.DEF", 3, FileMode::Input);
  EXPECT_EQ(RaisedDetail([&] { files.ReadTextField(3); }),
            "C:\\EMPTY.DEF: cannot read: the file ends before the value being read");
  files.OpenFile("WORK\\CALLERS.LOG", 4, FileMode::Input);
  // Nothing of this file has been read yet, so the line needs the disk, and the next operation
  // fails.
  disk.FailOperations(disk.OperationCount() + 1, 1, DosFailure::DriveNotReady);
  EXPECT_EQ(RaisedDetail([&] { files.ReadLine(4, line); }),
            "C:\\WORK\\CALLERS.LOG: cannot read: drive not ready");
}

// A sample of the file's start, whose LFs that follow no CR are to outnumber its CRs by one (at
// the sample's last byte) or not (the same LF one byte beyond it), and the lines each rule gives.
struct SampledFile {
  std::string bytes;
  bool lineFeedEnds;
  std::vector<std::string> lines;
};
// With inSample the deciding LF is the sample's last byte; otherwise one more x in the filler
// moves it just past the edge, and the file is read as a DOS file.
SampledFile LineFeedAtTheSampleEdge(bool inSample) {
  SampledFile file{"", inSample, {}};
  // As many LFs alone as CRs up to the edge.
  while (file.bytes.size() + 7 < kLineEndSample) {
    // Seven bytes with one LF alone and one CR, so the two counts stay level. For a sample of
    // 65,536 bytes 9,362 rounds make 65,534, and a filler of one x puts the LF at offset 65,535,
    // of two x's at 65,536.
    file.bytes += "ab\nab\r\n";
    if (inSample) {
      file.lines.insert(file.lines.end(), {"ab", "ab"});
    } else {
      file.lines.push_back("ab\nab");
    }
  }
  const std::string filler(kLineEndSample - 1 - file.bytes.size() + (inSample ? 0 : 1), 'x');
  file.bytes += filler + "\nend\r\n";
  if (inSample) {
    file.lines.insert(file.lines.end(), {filler, "end"});
  } else {
    file.lines.push_back(filler + "\nend");
  }
  return file;
}

std::vector<std::string> ReadAllLines(FileTable& files, FileNumber number) {
  std::vector<std::string> lines;
  std::string line;
  while (!files.AtEndOfFile(number)) {
    files.ReadLine(number, line);
    lines.push_back(line);
  }
  return lines;
}

// A file in whose first 64 KiB (up to a Ctrl-Z) the LFs that follow no CR outnumber the CRs is
// read with LF as its line end: a CR LF is one line end too, and any other CR ends a line as on
// DOS. Any other file is read by the DOS rules, LFs and all.
TEST_F(FileTableTest, AFileOfMostlyLfLineEndsIsReadWithLfAsItsLineEnd) {
  std::string sampleOfLfLines;
  while (sampleOfLfLines.size() < kLineEndSample) sampleOfLfLines += "abc\n";
  // Four bytes a line fill the sample exactly with 16,384 lines; the two that follow end in CR LF
  // and in LF, and both are read as plain lines.
  std::vector<std::string> manyLines(sampleOfLfLines.size() / 4, "abc");
  manyLines.insert(manyLines.end(), {"last", "end"});
  // A tie goes to DOS: one\ntwo\r\n has one LF alone and one CR and is a single line with the LF
  // inside it. With another LF alone, two against one, the LFs become line ends. The row of NULs
  // has its LF just past the sample, so it is read by the DOS rules, and the NULs do not appear in
  // the line.
  const SampledFile cases[] = {
      {"one\ntwo\n", true, {"one", "two"}},
      {"one\n\ntwo", true, {"one", "", "two"}},
      {"one\r\ntwo\r\n", false, {"one", "two"}},
      {"one\ntwo\r\n", false, {"one\ntwo"}},  // as many of each
      {"one\ntwo\nthree\r\n", true, {"one", "two", "three"}},
      {"one\ntwo\nthree\r\nfour\n", true, {"one", "two", "three", "four"}},  // a DOS line added
      {"one\ntwo\rthree\nfour\n", true, {"one", "two", "three", "four"}},    // a CR alone
      {"one\n\rtwo\nthree\n", true, {"one", "", "two", "three"}},
      {"one\rtwo\r", false, {"one", "two"}},
      {"", false, {}},
      {"no line end", false, {"no line end"}},
      // Nothing after a Ctrl-Z counts, nor is it read.
      {"one\ntwo\x1a\r\n", true, {"one", "two"}},
      {"one\r\ntwo\r\n\x1a" + sampleOfLfLines, false, {"one", "two"}},
      {std::string(kLineEndSample, '\0') + "\n", false, {"\n"}},  // beyond the sample
      {sampleOfLfLines + "last\r\nend\n", true, manyLines},
      LineFeedAtTheSampleEdge(true),
      LineFeedAtTheSampleEdge(false),
  };
  for (const auto& c : cases) {
    disk.AddFile("C:\\TEST.LOG", c.bytes);
    files.OpenFile("TEST.LOG", 1, FileMode::Input);
    const std::vector<std::string> lines = ReadAllLines(files, 1);
    // Asked before the close, since it needs an open number.
    EXPECT_EQ(files.LineEndsOf(1).LineFeedEnds, c.lineFeedEnds) << c.bytes.substr(0, 20);
    EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    files.CloseFile(1);
  }
}

// In a DOS file, each LF that follows no CR is noted once, whichever read takes it, with the
// line that holds the first (as the reads count lines) and where that line starts.
TEST_F(FileTableTest, LineFeedsAloneInADosFileAreNoted) {
  enum class Reads { Lines, LogReader, Fields };
  // A line is 24 bytes, so 5,462 lines make 131,088 bytes, just over two blocks.
  const std::string plainLines = [] {
    std::string lines;
    while (lines.size() < 2 * kFileBlockSize) lines += "Caller #1 from Bristol\r\n";
    return lines;
  }();
  const struct {
    std::string bytes;
    Reads reads;
    LineFeedsInLines noted;
  } cases[] = {
      {"one\r\ntwo\nthree\r\nfour\r\nfive\n\rsix\r\nseven\n", Reads::Lines, {3, 2, 5}},
      {"one\r\ntwo\nthree\nfour\r\nfive\r\nsix\r\n", Reads::Lines, {2, 2, 5}},  // in one line
      {"A\n\r\nB\r\nC\r\n", Reads::Lines, {1, 1, 0}},  // the second LF follows a CR
      {"one\r\ntwo\r\n", Reads::Lines, {}},
      // Between the lines that the log reader takes straight from its buffer, and across blocks.
      {plainLines + "two\nthree\r\n" + plainLines + "four\n" + plainLines.substr(24) + "five\n",
       Reads::LogReader,
       {3, plainLines.size() / 24 + 1, plainLines.size()}},
      {"\"Board\"\r\n01\nx\r\nc:\\b\r\n\"c:\\w\"\r\n0\n", Reads::Fields, {2, 2, 9}},
  };
  for (const auto& c : cases) {
    disk.AddFile("C:\\TEST.LOG", c.bytes);
    files.OpenFile("TEST.LOG", 1, FileMode::Input);
    DirectRunner runner;
    LogReader log(disk, runner, {});
    LineFeedsInLines noted;
    switch (c.reads) {
      case Reads::Lines:
        ReadAllLines(files, 1);
        noted = files.LineEndsOf(1).LineFeeds;
        break;
      case Reads::LogReader:
        log.Open("TEST.LOG");
        log.CountLines();
        noted = log.LineEndsRead().LineFeeds;
        break;
      case Reads::Fields:
        for (int field = 0; field < 4; ++field) files.ReadTextField(1);
        files.ReadIntegerField(1);
        noted = files.LineEndsOf(1).LineFeeds;
        break;
    }
    EXPECT_EQ(noted.Count, c.noted.Count) << c.bytes.substr(0, 30);
    EXPECT_EQ(noted.FirstLine, c.noted.FirstLine) << c.bytes.substr(0, 30);
    EXPECT_EQ(noted.FirstOffset, c.noted.FirstOffset) << c.bytes.substr(0, 30);
    files.CloseFile(1);
  }
}

// A read that fails and is made again takes the same LFs: none is noted twice.
TEST_F(FileTableTest, AReadMadeAgainNotesNoLineFeedTwice) {
  // The text ends one byte before the block does, so the LF added here is the block's last byte
  // and stands inside the third line.
  disk.AddFile("C:\\TEST.LOG", LinesUpToABlockEnd() + "\nc\nc\r\nlast\r\n");
  files.OpenFile("TEST.LOG", 1, FileMode::Input);
  std::string line;
  files.ReadLine(1, line);
  files.ReadLine(1, line);
  // The LF is the last byte of the first block: the read fails after taking it.
  disk.FailOperations(disk.OperationCount() + 1, 1, DosFailure::DriveNotReady);
  EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 71);
  // The note outlives the failed read, although the file is put back to the line's start.
  EXPECT_EQ(files.LineEndsOf(1).LineFeeds.Count, 1u);
  ReadAllLines(files, 1);
  const LineFeedsInLines noted = files.LineEndsOf(1).LineFeeds;
  // The LF at the block's end and the one after the next c; the second pass over the first adds
  // nothing.
  EXPECT_EQ(noted.Count, 2u);
  EXPECT_EQ(noted.FirstLine, 3u);
}

TEST_F(FileTableTest, ALineReadBrokenOffAtABlockEndIsReadAgainWhole) {
  const std::string first = LinesUpToABlockEnd();
  disk.AddFile("C:\\WORK\\CALLERS.LOG", first + "\r\nnext\r\n");
  files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Input);
  std::string line;
  files.ReadLine(1, line);
  files.ReadLine(1, line);
  const std::string_view last = std::string_view(first).substr(first.rfind('\n') + 1);
  // The line's CR is the last byte of the block, so the read must fetch the next block to see
  // whether an LF follows, and that fetch fails.
  disk.FailOperations(disk.OperationCount() + 1, 1, DosFailure::DriveNotReady);
  line = "before";
  EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 71);
  EXPECT_EQ(line, "before");
  files.ReadLine(1, line);
  EXPECT_EQ(line, last);
  files.ReadLine(1, line);
  // The LF at the start of the second block went with the line before it.
  EXPECT_EQ(line, "next");
  EXPECT_TRUE(files.AtEndOfFile(1));
}

TEST_F(FileTableTest, AStatementWhoseBlockWriteFailsIsPrintedAgainWhole) {
  files.OpenFile("BULL\\NEWS.BBS", 1, FileMode::Output);
  const std::string statement(1000, 's');
  std::string expected;
  // Stops at 65 statements, 65,000 bytes; tail makes it 65,004, so the next 1,000 bytes overflow
  // the block and force a write.
  while (expected.size() + statement.size() <= kFileBlockSize) {
    Print(1, statement);
    expected += statement;
  }
  files.WriteStatement(1, "tail", 7);
  disk.FailOperations(disk.OperationCount() + 1, 2, DosFailure::DriveNotReady);  // cut, write
  EXPECT_EQ(RaisedError([&] { files.WriteStatement(1, statement, 1); }), 71);
  EXPECT_EQ(RaisedError([&] { files.WriteStatement(1, statement, 1); }), 71);
  EXPECT_EQ(files.OutputColumn(1), 7);
  files.WriteStatement(1, statement, 1);
  EXPECT_EQ(files.OutputColumn(1), 1);
  files.CloseFile(1);
  // Bytes that a failed attempt had left in the buffer would show here as a doubled part.
  EXPECT_EQ(disk.Contents("C:\\BULL\\NEWS.BBS"), expected + "tail" + statement);
}

// The caller-log archive in small: the log copied line by line into CALLBACK.LOG, committed, both
// closed, the log deleted. A unit that fails is run again, as the error trap does for a drive that
// is not ready; the error numbers raised come back.
std::vector<int> Archive(FakeFileSystem& disk) {
  FileTable files(disk);
  std::vector<int> errors;
  // Three attempts are allowed, so a failure that does not go away ends the run with an exception
  // rather than a loop.
  const auto unit = [&](const std::function<void()>& body) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int error = RaisedError(body);
      if (error == 0) return;
      errors.push_back(error);
    }
    throw std::runtime_error("a unit failed three times");
  };
  unit([&] { files.OpenFile("WORK\\CALLERS.LOG", 1, FileMode::Input); });
  unit([&] { files.OpenFile("WORK\\CALLBACK.LOG", 2, FileMode::Output); });
  std::string line;
  // The end test, the read and the write are units of their own, so a retry repeats the failed
  // step and not the ones before it.
  for (bool atEnd = false;;) {
    unit([&] { atEnd = files.AtEndOfFile(1); });
    if (atEnd) break;
    unit([&] { files.ReadLine(1, line); });
    unit([&] { files.WriteStatement(2, line + "\r\n", 0); });
  }
  // The copy is brought to stable storage before the log is deleted further down; the other way
  // round a power failure could cost both.
  unit([&] { files.CommitFile(2); });
  unit([&] { files.CloseFile(1); });
  unit([&] { files.CloseFile(2); });
  unit([&] { files.DeleteFiles("WORK\\CALLERS.LOG"); });
  // Must be asked while the table still exists, whose destructor would release what was left open.
  EXPECT_EQ(disk.OpenHandleCount(), 0);
  return errors;
}

// A log of three blocks and more: its first line ends with a CR as the last byte of the first
// block and the LF as the first of the next; later lines run across block ends.
std::string BigCallerLog() {
  std::string log = LinesUpToABlockEnd() + "\r\n";
  // Lines with 0 to 210 dots make the block ends fall at different places in a line.
  for (int i = 0; log.size() < 3 * kFileBlockSize; ++i) {
    log += "Caller " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 211), '.') +
           "\r\n";
  }
  return log;
}

FakeFileSystem BoardDisk(bool oldArchive) {
  FakeFileSystem disk;
  disk.AddFile("C:\\WORK\\CALLERS.LOG", BigCallerLog());
  // Five blocks are longer than the new archive of little more than three, so a missing cut would
  // leave o's at its end. Without this file the archive is opened through Create.
  if (oldArchive) disk.AddFile("C:\\WORK\\CALLBACK.LOG", std::string(5 * kFileBlockSize, 'o'));
  return disk;
}

std::map<std::string, std::string> FilesOf(const FakeFileSystem& disk) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : disk.FileNames()) contents[name] = *disk.Contents(name);
  return contents;
}

// The number of the nth operation of a kind in an undisturbed archive run.
std::uint64_t OperationNumber(bool oldArchive, std::string_view operation, int nth) {
  FakeFileSystem disk = BoardDisk(oldArchive);
  Archive(disk);
  for (const std::string& entry : disk.OperationLog()) {
    const std::size_t space = entry.find(' ');
    // The space after the name keeps Commit from matching CommitDirectory, and nth counts down
    // just for entries that match.
    if (entry.substr(space + 1).starts_with(std::string(operation) + " ") && --nth == 0) {
      return std::stoull(entry.substr(0, space));
    }
  }
  ADD_FAILURE() << "no such operation: " << operation;
  return 0;
}

TEST(FileFaults, EveryRefusalHasItsNumberAndTheRetryLosesNothing) {
  FakeFileSystem undisturbed = BoardDisk(true);
  EXPECT_TRUE(Archive(undisturbed).empty());
  const std::map<std::string, std::string> expected = FilesOf(undisturbed);
  EXPECT_EQ(expected,
            (std::map<std::string, std::string>{{"C:\\WORK\\CALLBACK.LOG", BigCallerLog()}}));

  // Create is reached only when there is no old archive, hence the false in its rows. A missing
  // directory gives 76 on Create but 53 when a deletion lists it. A failing Close has already
  // freed its number, so the retry finds nothing open and adds no second error.
  const struct {
    std::string_view operation;
    int nth;
    DosFailure kind;
    int error;
    bool oldArchive = true;
  } cases[] = {
      {"OpenExisting(Read)", 1, DosFailure::AccessDenied, 75},
      {"OpenExisting(Read)", 1, DosFailure::SharingViolation, 70},
      {"OpenExisting(Write)", 1, DosFailure::AccessDenied, 75},
      {"OpenExisting(Write)", 1, DosFailure::TooManyOpenFiles, 67},
      {"Create", 1, DosFailure::TooManyOpenFiles, 67, false},
      {"Create", 1, DosFailure::AccessDenied, 75, false},
      {"Create", 1, DosFailure::PathNotFound, 76, false},
      {"ReadAt", 1, DosFailure::UnknownMedium, 72},
      {"ReadAt", 2, DosFailure::GeneralFailure, 57},
      {"ReadAt", 3, DosFailure::AccessDenied, 75},
      {"Truncate", 1, DosFailure::WriteProtected, 70},
      {"WriteAt", 1, DosFailure::WriteFault, 25},
      {"WriteAt", 3, DosFailure::AccessDenied, 75},
      {"Commit", 1, DosFailure::UnknownUnit, 68},
      {"Close", 1, DosFailure::DriveNotReady, 71},
      {"Close", 2, DosFailure::WriteFault, 25},
      {"ListNormalFiles", 1, DosFailure::InvalidDrive, 68},
      {"ListNormalFiles", 1, DosFailure::PathNotFound, 53},
      {"Remove", 1, DosFailure::AccessDenied, 75},
      {"Remove", 1, DosFailure::FileNotFound, 53},
  };
  for (const auto& c : cases) {
    FakeFileSystem disk = BoardDisk(c.oldArchive);
    disk.FailOperations(OperationNumber(c.oldArchive, c.operation, c.nth), 1, c.kind);
    // A single number in the list means that the first retry succeeded.
    EXPECT_EQ(Archive(disk), std::vector<int>{c.error}) << c.operation << " " << c.nth;
    EXPECT_EQ(FilesOf(disk), expected) << c.operation << " " << c.nth;
  }
}

TEST(FileFaults, ADriveGivingOutAtAnyOperationLosesNothing) {
  FakeFileSystem undisturbed = BoardDisk(true);
  Archive(undisturbed);
  const std::map<std::string, std::string> expected = FilesOf(undisturbed);
  // Makes one run for each operation of the undisturbed archive, with that operation failing, so a
  // step added to the archive is covered without a new row.
  for (std::size_t operation = 1; operation <= undisturbed.OperationCount(); ++operation) {
    FakeFileSystem disk = BoardDisk(true);
    disk.FailOperations(operation, 1, DosFailure::DriveNotReady);
    EXPECT_EQ(Archive(disk), std::vector<int>{71}) << undisturbed.OperationLog()[operation - 1];
    EXPECT_EQ(FilesOf(disk), expected) << undisturbed.OperationLog()[operation - 1];
  }
}

}  // namespace
}  // namespace tolvarek
