/*
 * Checks that the different ways to read lines from a file agree: one statement at a time through
 * a FileTable, a statement followed by the lines already buffered, and whole runs from a
 * LogReader. Short texts are compared with lines written out by hand, generated logs of several
 * blocks with a slow reference that applies the line rules byte by byte. The generated logs must
 * keep lone LFs rarer than CRs, because the reference knows only files whose lines end as on DOS.
 * Failed reads are also checked to leave the position and the caller's text as they were.
 */
#include "textio/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "doubles/fake_file_system.h"
#include "support/raised_error.h"
#include "support/recording_display.h"
#include "textio/buffered_lines.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/file_table.h"
#include "textio/input_reads.h"
#include "textio/log_reader.h"
#include "textio/printer.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

// An input file of the disk, read by the reads of its statements; released afterwards.
struct OpenInput {
  OpenInput(FakeFileSystem& disk, const std::string& fullName)
      : Disk(disk), File(disk, disk.OpenExisting(fullName, DosAccess::Read)) {}
  // The body runs before the members are destroyed, so File can still give its handle.
  ~OpenInput() { Disk.Close(File.Handle()); }
  // A copy would close the same handle a second time.
  OpenInput(const OpenInput&) = delete;
  OpenInput& operator=(const OpenInput&) = delete;

  FakeFileSystem& Disk;
  InputFile File;
};

class LineReadTest : public testing::Test {
 protected:
  void Open(std::string_view bytes) {
    disk.AddFile("C:\\LINES.TXT", bytes);
    files.OpenFile("LINES.TXT", 1, FileMode::Input);
  }
  // The lines up to the end that the end-of-file test sees.
  std::vector<std::string> ReadLines() {
    // The end is tested before each read because a read there raises error 62. A file without
    // lines thus gives an empty vector, and one holding only CR LF gives a single empty string.
    std::vector<std::string> lines;
    std::string line;
    while (!files.AtEndOfFile(1)) {
      files.ReadLine(1, line);
      lines.push_back(line);
    }
    return lines;
  }

  // Declared before files, which refers to it, so that it is built first and destroyed last.
  FakeFileSystem disk;
  FileTable files{disk};
};

// The counts of lone LFs and of CRs choose the rules for a case. Two lone LFs against one CR make
// LF the line end in "a\nb\nc\r\n", but two against two in "a\r\n\n\nb\r\n" do not, so those LFs
// stay in the text. In "A\n\r\rB" the first CR follows an LF and is kept, which clears the flag,
// and the second CR ends the line.
TEST_F(LineReadTest, SplitsLinesByTheLineRules) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo", {"one", "two"}},
      {"last line", {"last line"}},
      {"a\r", {"a"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"text\r\r\n", {"text", ""}},
      {"A\n\rB\r\n", {"A\n\rB"}},
      {"A\n\n\rB\r", {"A\n\n\rB"}},
      {"A\n\r\rB", {"A\n\r", "B"}},
      {"A\n\0\rB\r"s, {"A\n\rB"}},
      {"a\nb\r\nc\r\n", {"a\nb", "c"}},
      {"a\nb\nc", {"a", "b", "c"}},      // no CR at all: LF is the line end
      {"a\nb\nc\r\n", {"a", "b", "c"}},  // LFs alone outnumber the CRs
      {"a\r\n\n\nb\r\n", {"a", "\n\nb"}},
      {"\n\r\n", {"\n\r\n"}},
      {"a\0b\0\r\n"s, {"ab"}},
      {"\0"s, {""}},
      {"a\r\nb\x1a"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"\x1a"
       "after",
       {}},
      {"", {}},
      {"a\r\n   ", {"a", "   "}},
      {" \t\"x\", y ,\r\n", {" \t\"x\", y ,"}},
      {"\xff\x8d\x9a\r\n", {"\xff\x8d\x9a"}},
      {std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
  };
  for (const auto& c : cases) {
    Open(c.bytes);
    EXPECT_EQ(ReadLines(), c.lines) << testing::PrintToString(c.bytes);
    // Preset so that a failed read that touched the caller's text would show.
    std::string line = "kept";
    EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 62);
    EXPECT_EQ(line, "kept");
    files.CloseFile(1);
  }
}

TEST_F(LineReadTest, ALineBeyondTheTextLimitIsRefusedWhereItStands) {
  const std::string longest(kMaxTextLength, 'x');
  Open("first\r\n" + longest + "\r\n" + longest + "y\r\nlast");
  std::string line;
  files.ReadLine(1, line);
  files.ReadLine(1, line);
  EXPECT_EQ(line, longest);
  // The third line starts here, at kMaxTextLength + 9: seven bytes for the first line, then the
  // longest line and its CR LF.
  const std::uint64_t lineStart = files.MarkInput(1).Offset;
  EXPECT_EQ(RaisedError([&] { files.ReadLine(1, line); }), 5);
  // The refused line holds no comma or quote, so read as a field it passes the same limit from the
  // same start.
  EXPECT_EQ(RaisedError([&] { files.ReadTextField(1); }), 5);
  EXPECT_EQ(files.MarkInput(1).Offset, lineStart);
  EXPECT_EQ(line, longest);
}

TEST_F(LineReadTest, ReadsAcrossBlocks) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; bytes.size() < 3 * kFileBlockSize; ++i) {
    lines.push_back(
        std::string(static_cast<std::size_t>(i % 997), static_cast<char>('a' + i % 26)));
    bytes += lines.back() + "\r\n";
  }
  Open(bytes);
  EXPECT_EQ(ReadLines(), lines);
}

// The line rules a byte at a time, as the sysop would read them off the log: the reference for
// the fast reads.
std::vector<std::string> LinesByTheRules(std::string_view bytes) {
  // Without a Ctrl-Z find gives npos, and substr then keeps the whole text.
  bytes = bytes.substr(0, bytes.find(kCtrlZ));
  std::vector<std::string> lines;
  std::size_t at = 0;
  // A line begins only where a byte is left, so a final CR LF adds no empty line after it.
  while (at < bytes.size()) {
    std::string line;
    bool afterLineFeed = false;
    while (at < bytes.size()) {
      const char c = bytes[at++];
      // Skipping leaves afterLineFeed alone: in LF NUL CR the CR still counts as right after the
      // LF and is kept.
      if (c == '\0') continue;
      if (c == '\r' && !afterLineFeed) {
        if (at < bytes.size() && bytes[at] == '\n') ++at;
        break;
      }
      line += c;
      afterLineFeed = c == '\n';
    }
    lines.push_back(line);
  }
  return lines;
}

// A caller log of several blocks: mostly plain lines of any length, with now and then a lone CR
// or LF, a NUL, a CR CR LF, and in some variants a Ctrl-Z near the end.
std::string MixedLog(unsigned variant) {
  // The seed fixes the log, and the raw numbers are reduced with % because the results of the
  // standard distributions differ between libraries.
  std::mt19937 numbers(variant);
  const std::string ordinary = "Caller #12: J\x9aRG from K\x94ln\t(2400 baud) msg >>> 0123";
  std::string log;
  while (log.size() < 3 * kFileBlockSize + 1000) {
    const auto length = numbers() % 4 == 0 ? numbers() % 300 : numbers() % 70;
    for (std::size_t i = 0; i < length; ++i) log += ordinary[numbers() % ordinary.size()];
    // Five endings in forty are odd ones. Only two of the forty add an LF that follows no CR, far
    // fewer than the CRs, so the file is read by the DOS rules that LinesByTheRules assumes.
    switch (numbers() % 40) {
      case 0:
        log += "\n";
        break;
      case 1:
        log += "\r";
        break;
      case 2:
        log += '\0';
        break;
      case 3:
        log += "\r\r\n";
        break;
      case 4:
        log += "\n\r";
        break;
      default:
        log += "\r\n";
        break;
    }
  }
  // The 500 bytes after the Ctrl-Z must not turn up in any result.
  if (variant % 3 == 0) log.insert(log.size() - 500, 1, kCtrlZ);
  return log;
}

// The two ways the hot loops read: a statement for the next line, then the lines that lie plain
// in the buffer without one.
TEST_F(LineReadTest, BufferedLinesAreTheLinesReadLineGives) {
  for (unsigned variant = 0; variant < 6; ++variant) {
    const std::string log = MixedLog(variant);
    const std::vector<std::string> expected = LinesByTheRules(log);
    Open(log);
    EXPECT_EQ(ReadLines(), expected);
    files.CloseFile(1);

    std::string line;
    std::string scratch;
    for (const std::size_t batch : {1u, 3u, 32u}) {
      OpenInput input(disk, "C:\\LINES.TXT");
      std::vector<std::string> taken;
      std::vector<std::string_view> lines(batch);
      while (!AtEndOfInput(input.File)) {
        // Each round needs this statement first: it loads the next block when the buffer is used
        // up, and it takes the lines that are not plain, at which the batches stop.
        ReadLineOfInput(input.File, line, scratch);
        taken.push_back(line);
        while (const std::size_t count = BufferedLines(input.File).Take(lines)) {
          // The views are copied into strings at once, before a later read can refill the buffer
          // they look into.
          taken.insert(taken.end(), lines.begin(), lines.begin() + static_cast<long>(count));
        }
      }
      EXPECT_EQ(taken, expected) << variant << " " << batch;
    }

    OpenInput input(disk, "C:\\LINES.TXT");
    std::size_t counted = 0;
    while (!AtEndOfInput(input.File)) {
      ReadLineOfInput(input.File, line, scratch);
      // One for the line the statement took, the rest for those skipped in the buffer.
      counted += 1 + BufferedLines(input.File).TakeAll().Count;
    }
    EXPECT_EQ(counted, expected.size()) << variant;
  }
}

TEST_F(LineReadTest, SkippingStopsBeforeALineBeyondTheTextLimit) {
  const std::string tooLong(kMaxTextLength + 1, 'x');
  disk.AddFile("C:\\LINES.TXT",
               "one\r\ntwo\r\n" + tooLong + "\r\n" + std::string(200, 'y') + "\r\n");
  OpenInput input(disk, "C:\\LINES.TXT");
  std::string line;
  std::string scratch;
  ReadLineOfInput(input.File, line, scratch);
  // Only "two" is skipped; the line after it is one character too long and has to be left for a
  // statement to refuse.
  EXPECT_EQ(BufferedLines(input.File).TakeAll().Count, 1u);
  EXPECT_EQ(RaisedError([&] { ReadLineOfInput(input.File, line, scratch); }), 5);
  std::string_view lines[4];
  // The refused read put the position back before the long line, so the plain line of 200
  // characters behind it is still out of reach.
  EXPECT_EQ(BufferedLines(input.File).Take(lines), 0u);
}

// The archive's copy: the lines as print statements, each plain run of them in one piece. The
// file gets the same bytes in as many block writes.
TEST_F(LineReadTest, CopiedRunsOfLinesAreTheirPrintStatements) {
  for (unsigned variant = 1; variant < 5; ++variant) {
    const std::string log = MixedLog(variant);
    std::string expected;
    // Whatever ended a line in the log, a lone CR or the end of the file, its copy ends in CR LF.
    for (const std::string& line : LinesByTheRules(log)) expected += line + "\r\n";
    std::vector<std::string> writes[2];
    // Each pass gets a disk of its own, so that its operation log holds the writes of one way of
    // copying only.
    for (const bool inRuns : {false, true}) {
      FakeFileSystem board;
      board.AddFile("C:\\CALLERS.LOG", log);
      FileTable table(board);
      RecordingDisplay display(true);
      Console console(display);
      Printer printer(console, table);
      table.OpenFile("CALLERS.LOG", 1, FileMode::Input);
      table.OpenFile("CALLBACK.LOG", 2, FileMode::Output);
      std::string line;
      DirectRunner runner;
      LogReader reader(board, runner, {});
      reader.Open("CALLERS.LOG");
      // A result without lines marks the end of the log. In the pass by statements inRuns is
      // false, so nothing is written here.
      for (LogLines lines = reader.Next(); inRuns && !lines.Lines.empty(); lines = reader.Next())
        table.WriteStatement(2, lines.Bytes, 0);
      while (!inRuns && !table.AtEndOfFile(1)) {
        table.ReadLine(1, line);
        printer.SelectOutput(2).PrintText(line, Separator::EndOfStatement);
      }
      // Closed before the contents and the operations are examined, so that anything the close
      // writes is included.
      table.CloseFile(2);
      EXPECT_EQ(board.Contents("C:\\CALLBACK.LOG"), expected) << variant;
      for (const std::string& operation : board.OperationLog()) {
        // The bool serves as the index: 0 for the pass by statements, 1 for the pass in runs.
        if (operation.find("WriteAt") != std::string::npos) writes[inRuns].push_back(operation);
      }
    }
    EXPECT_EQ(writes[0].size(), writes[1].size()) << variant;
  }
}

}  // namespace
}  // namespace tolvarek
