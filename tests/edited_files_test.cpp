// The real program on files as modern editors and tools write them: a byte-order mark, UTF-16,
// LF line ends, lines added by a DOS door, a caller's escape sequences where the date stands. Each
// board leaves the files that the sample board leaves (run beside it, on the same day), apart from
// what the case changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/child_process.h"
#include "support/scratch_board.h"
#include "support/utf16_text.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

const std::string kLog = "work/CALLERS.LOG";
const std::string kFiles[] = {"bulletin/CALLINFO.CLR", "bulletin/CALLINFO.BBS", "work/CALLBACK.LOG",
                              "tolvarek.dte"};

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

ChildResult RunOn(const ScratchBoard& board) {
  return RunChild(ProgramCommand(), board.Path(), "", kUnderToolEnvironment);
}

TEST(EditedFiles, ReadAsTheirEditorsMeantThem) {
  const std::string sampleLog = SampleBoardFile(kLog);
  struct Case {
    std::string what;
    std::function<void(const ScratchBoard&)> edit;
  };
  const Case cases[] = {
      {"settings with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.def"));
       }},
      {"a date file with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.dte"));
       }},
      {"settings with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", WithoutCarriageReturns(SampleBoardFile("tolvarek.def")));
       }},
      {"a date file with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", WithoutCarriageReturns(SampleBoardFile("tolvarek.dte")));
       }},
      // Copied line by line, the log's archive gets CR LF line ends.
      {"a caller log with LF line ends",
       [&](const ScratchBoard& board) { board.Write(kLog, WithoutCarriageReturns(sampleLog)); }},
      // As Windows PowerShell 5.1 writes them with >, and in the other byte order with LF.
      {"settings in UTF-16",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", Utf16WithMark(SampleBoardFile("tolvarek.def"), false));
       }},
      {"a date file in UTF-16",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", Utf16WithMark(SampleBoardFile("tolvarek.dte"), false));
       }},
      {"settings in big-endian UTF-16 with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def",
                     Utf16WithMark(WithoutCarriageReturns(SampleBoardFile("tolvarek.def")), true));
       }},
      {"a date file in big-endian UTF-16 with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte",
                     Utf16WithMark(WithoutCarriageReturns(SampleBoardFile("tolvarek.dte")), true));
       }},
  };
  ScratchBoard sample;
  ASSERT_EQ(RunOn(sample).Status, 0);
  for (const Case& c : cases) {
    ScratchBoard board;
    c.edit(board);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 0) << c.what << run.Error;
    EXPECT_EQ(run.Error, "") << c.what;
    for (const std::string& file : kFiles) EXPECT_EQ(board.Read(file), sample.Read(file)) << c.what;
  }
}

// A log written with LF line ends to which a DOS door appends its lines with CR LF is read by the
// line end most of its lines have: every line counts, and the run says nothing on standard error.
// The board beside it has the same lines with CR LF line ends.
TEST(EditedFiles, ALogOfLfLinesWithCrLfLinesAddedReadsAllItsLines) {
  const std::string doorLine = "23:59  Door TRADEWARS executed by caller #1044\r\n";
  const std::string sampleLog = SampleBoardFile(kLog);
  const struct {
    std::string what;
    std::string dosLog;
  } cases[] = {
      {"the sample log", sampleLog},
      // Read by the DOS rule, it would be one line longer than a text.
      {"a log of 37 KB", sampleLog + sampleLog},
  };
  for (const auto& c : cases) {
    ScratchBoard mixed;
    mixed.Write(kLog, WithoutCarriageReturns(c.dosLog) + doorLine);
    ScratchBoard dos;
    dos.Write(kLog, c.dosLog + doorLine);
    const ChildResult run = RunOn(mixed);
    EXPECT_EQ(run.Status, 0) << c.what;
    EXPECT_EQ(run.Error, "") << c.what;
    ASSERT_EQ(RunOn(dos).Status, 0) << c.what;
    for (const std::string& file : kFiles) EXPECT_EQ(mixed.Read(file), dos.Read(file)) << c.what;
  }
}

// Settings that declare their encoding with a byte-order mark reach the callers in code page 437,
// the same bytes as settings written in it.
TEST(EditedFiles, DeclaredSettingsReachTheCallersInCodePage437) {
  const std::string settings = "Caf\xc3\xa9\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n";
  ScratchBoard cp437;
  cp437.Write("tolvarek.def", "Caf\x82\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n");
  ASSERT_EQ(RunOn(cp437).Status, 0);
  for (const std::string bulletin : {"bulletin/CALLINFO.CLR", "bulletin/CALLINFO.BBS"}) {
    EXPECT_NE(cp437.Read(bulletin).find("Caller Information for Caf\x82 Node 01\r\n"),
              std::string::npos)
        << bulletin;
  }
  const struct {
    std::string what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with BOM", "\xef\xbb\xbf" + settings},
      {"UTF-16", Utf16WithMark(settings, false)},
      {"big-endian UTF-16", Utf16WithMark(settings, true)},
  };
  for (const auto& c : cases) {
    ScratchBoard board;
    board.Write("tolvarek.def", c.bytes);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 0) << c.what;
    EXPECT_EQ(run.Error, "") << c.what;
    for (const std::string& file : kFiles) EXPECT_EQ(board.Read(file), cp437.Read(file)) << c.what;
  }
}

// Text that its declared encoding cannot give, or that code page 437 cannot hold, ends the run
// with 13 "Type mismatch" before anything changes: standard error names it, the file and its line.
TEST(EditedFiles, TextThatCannotBeReadEndsTheRunBeforeAnythingChanges) {
  const struct {
    std::string file;
    std::string bytes;
    std::string why;
  } cases[] = {
      {"tolvarek.def", "\xef\xbb\xbf\"Harbour Lights \xe2\x82\xac\"\r\n01\r\n",
       "line 1: U+20AC (\xe2\x82\xac) is not in code page 437"},
      {"tolvarek.def",
       Utf16WithMark("Harbour Lights\r\nNode \xe2\x82\xac"
                     "1\r\n",
                     false),
       "line 2: U+20AC (\xe2\x82\xac) is not in code page 437"},
      {"tolvarek.def", "\xef\xbb\xbfHarbour Lights\r\nCaf\xe9\r\n",
       "line 2: the byte E9 is no UTF-8 character"},
      {"tolvarek.dte",
       Utf16WithMark("\"12-15-", false) + "\x3d\xd8"
                                          "2\0\"\0\r\0\n\0"s,
       "line 1: U+D83D is half a UTF-16 surrogate pair, without its other half"},
  };
  for (const auto& c : cases) {
    ScratchBoard board;
    board.Write(c.file, c.bytes);
    DirectoryFiles before = FilesUnder(board.Path());
    // Once the settings are read, the run takes the board's lock, an empty file.
    if (c.file == "tolvarek.dte") before["work/TOLVAREK.LCK"] = "";
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 13) << c.why;
    EXPECT_EQ(board.Marked(run.Error),
              "tolvarek: <board>/" + c.file + ": cannot read: " + c.why + "\n");
    EXPECT_EQ(FilesUnder(board.Path()), before) << c.why;
  }
}

// A date file that holds no date of the form MM-DD-YYYY is taken as it stands: the bulletins
// show it, and standard error says so.
TEST(EditedFiles, AStoredDateOfAnotherFormReachesTheBulletinsAsItStands) {
  ScratchBoard board;
  std::string settings = SampleBoardFile("tolvarek.def");
  settings.replace(settings.rfind("0\r\n"), 1, "2");  // the log left in place: the stored date
  board.Write("tolvarek.def", settings);
  board.Write("tolvarek.dte", "12-01-92, the first night\r\n");
  const ChildResult run = RunOn(board);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(
      board.Marked(run.Error),
      "tolvarek: <board>/tolvarek.dte: warning: it holds \"12-01-92\", which is no date of the "
      "form MM-DD-YYYY; it is taken as it stands where the bulletins show the stored date, and "
      "a completed run stores today's date in its place\n");
  EXPECT_NE(board.Read("bulletin/CALLINFO.BBS").find("\r\nFrom 12-01-92 to "), std::string::npos);
  EXPECT_EQ(board.Read("tolvarek.dte").size(), 14u);
}

// The date of a >>> line whose columns 49 to 56 hold escape sequences never reaches the callers:
// the bulletins show the stored date, as for a log without such a line.
TEST(EditedFiles, EscapeSequencesInTheFromColumnsNeverReachTheBulletins) {
  const std::string bomb = ">>> Wendmore BBS v2.10  Node 01  Period begins: \x1b[2J\x1b[5m <<<\r\n";
  ScratchBoard board;
  board.Write(kLog, SampleBoardFile(kLog) + bomb);
  ASSERT_EQ(RunOn(board).Status, 0);
  ScratchBoard withoutDates;
  std::string log;
  for (std::string rest = SampleBoardFile(kLog); !rest.empty();) {
    const std::size_t end = rest.find("\r\n") + 2;
    if (rest.substr(0, end).find(">>>") == std::string::npos) log += rest.substr(0, end);
    rest.erase(0, end);
  }
  withoutDates.Write(kLog, log);
  ASSERT_EQ(RunOn(withoutDates).Status, 0);
  EXPECT_EQ(board.Read("bulletin/CALLINFO.BBS"), withoutDates.Read("bulletin/CALLINFO.BBS"));
  EXPECT_EQ(board.Read("bulletin/CALLINFO.CLR"), withoutDates.Read("bulletin/CALLINFO.CLR"));
  EXPECT_NE(board.Read("bulletin/CALLINFO.BBS").find("From 12-15-2026 to "), std::string::npos);
  EXPECT_EQ(board.Read("bulletin/CALLINFO.BBS").find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace tolvarek
