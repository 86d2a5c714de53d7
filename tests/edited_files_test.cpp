// The real program on files as modern editors and tools write them: a byte-order mark, LF line
// ends, a line added with echo >>, a caller's escape sequences where the date stands. Each board
// leaves the files that the sample board leaves (run beside it, on the same day), apart from what
// the case changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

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
  };
  ScratchBoard sample;
  ASSERT_EQ(RunOn(sample).Status, 0);
  for (const Case& c : cases) {
    ScratchBoard board;
    c.edit(board);
    const ChildResult run = RunOn(board);
    EXPECT_EQ(run.Status, 0) << c.what << run.Error;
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
