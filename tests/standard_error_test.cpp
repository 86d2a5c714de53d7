// The lines the real program writes on standard error beside the console, each checked with the
// console stream of the same run, which stays byte for byte what it always was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/sample_console.h"
#include "support/scratch_board.h"
#include "support/tmux.h"

namespace tolvarek {
namespace {

const std::string kNotFound =
    "** ERROR - File or path not found.\r\n"
    "Run INSTALL again and include the correct path and files.\r\n";
const std::string kLogMissing =
    "\r\n"
    "ERROR **  CALLERS.LOG missing in path C:\\WORK\r\n"
    "Please check with INSTALL or your Wendmore Work Directory.\r\n";

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The report's text with the address left open: it names a statement, not a file.
std::regex Report(const std::string& text, int line) {
  return std::regex("\r\n" + text + " in line " + std::to_string(line) +
                    " of module TOLVAREK at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
}

struct Case {
  std::string name;
  std::function<void(const ScratchBoard&)> prepare;
  int status;
  std::function<bool(const std::string&)> consoleIsAsBefore;
  std::string errors;
};

bool Is(const std::string& expected, const std::string& console) {
  return console == expected;
}

TEST(StandardError, TellsWhatTheConsoleDoesNot) {
  const std::string sampleLog = SampleBoardFile("work/CALLERS.LOG");
  const std::string sampleRun = StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary));
  std::string longLineLog = "Caller #1\r\nCaller #2\r\n" + std::string(40000, '~') + "\r\n";
  const std::size_t longLineOffset = 22;
  const Case cases[] = {
      {"a missing date file",
       [](const ScratchBoard& board) { std::filesystem::remove(board.Path() / "tolvarek.dte"); },
       53, std::bind_front(Is, kNotFound),
       "tolvarek: <board>/TOLVAREK.DTE: cannot open: No such file or directory\n"},
      {"a night without calls",
       [](const ScratchBoard& board) {
         std::filesystem::remove(board.Path() / "work/CALLERS.LOG");
       },
       53, std::bind_front(Is, StreamText(StartScreenLines()) + kLogMissing),
       "tolvarek: <board>/work/CALLERS.LOG: cannot open: No such file or directory\n"},
      {"settings with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", WithoutCarriageReturns(SampleBoardFile("tolvarek.def")));
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.def: its lines end in LF without CR, as Unix tools write text; "
       "it "
       "was read with LF as the line end\n"},
      {"a date file with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", WithoutCarriageReturns(SampleBoardFile("tolvarek.dte")));
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.dte: its lines end in LF without CR, as Unix tools write text; "
       "it "
       "was read with LF as the line end\n"},
      {"a caller log with LF line ends",
       [&](const ScratchBoard& board) {
         board.Write("work/CALLERS.LOG", WithoutCarriageReturns(sampleLog));
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/work/CALLERS.LOG: its lines end in LF without CR, as Unix tools write "
       "text; "
       "it was read with LF as the line end\n"},
      {"settings saved with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.def"));
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.def: it starts with a UTF-8 byte-order mark, which was "
       "skipped\n"},
      {"a date file saved with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.dte"));
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.dte: it starts with a UTF-8 byte-order mark, which was "
       "skipped\n"},
      // A line added with echo >> ends in LF alone.
      {"a caller log with lines that end in LF alone",
       [&](const ScratchBoard& board) {
         board.Write("work/CALLERS.LOG", sampleLog + "23:59  Scanned new files, 2 found\n");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines + 1, kSampleSummary))),
       "tolvarek: <board>/work/CALLERS.LOG: warning: line 457, at byte offset " +
           std::to_string(sampleLog.size()) +
           ", ends in LF without CR; such a line is read together with the line after it, so the "
           "counts may be off\n"},
      {"a caller's escape sequences in the From columns",
       [&](const ScratchBoard& board) {
         board.Write(
             "work/CALLERS.LOG",
             sampleLog + ">>> Wendmore BBS v2.10  Node 01  Period begins: \x1b[2J\x1b[5m <<<\r\n");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines + 1, kSampleSummary))),
       "tolvarek: <board>/work/CALLERS.LOG: line 457: the text after \">>>\" in columns 49 to 56 "
       "holds "
       "control characters, so it is no date; the bulletins show the stored date\n"},
      {"a caller-log line longer than a text",
       [&](const ScratchBoard& board) { board.Write("work/CALLERS.LOG", longLineLog); }, 5,
       [](const std::string& console) {
         const std::string start = StreamText(StartScreenLines());
         return console.starts_with(start) &&
                std::regex_match(console.substr(start.size()), Report("Illegal function call", 0));
       },
       "tolvarek: <board>/work/CALLERS.LOG: cannot read: line 3, at byte offset " +
           std::to_string(longLineOffset) + ", is longer than 32,767 characters\n"},
      // The link goes and its file stays, so the next run finds no log.
      {"a caller log that is a symbolic link",
       [](const ScratchBoard& board) {
         std::filesystem::rename(board.Path() / "work/CALLERS.LOG", board.Path() / "calls.txt");
         std::filesystem::create_symlink("../calls.txt", board.Path() / "work/CALLERS.LOG");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary))),
       "tolvarek: <board>/work/CALLERS.LOG: the caller log was a symbolic link; moving it removed "
       "the "
       "link, not the file it points to, which still holds the calls just counted (link the work "
       "directory instead)\n"},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    c.prepare(board);
    const ChildResult run = RunChild(ProgramCommand(), board.Path());
    EXPECT_EQ(run.Status, c.status) << c.name;
    EXPECT_TRUE(c.consoleIsAsBefore(run.Output)) << c.name << ":\n" << run.Output;
    EXPECT_EQ(board.Marked(run.Error), c.errors) << c.name;
  }
}

TEST(StandardError, TwoKnownArgumentsAreOneTooMany) {
  ScratchBoard board;
  const ChildResult run = RunChild(ProgramCommand({}, {"--help", "--version"}), board.Path());
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Error,
            "tolvarek: --help and --version stand alone; run it in the board's directory with no "
            "arguments, with --html FILE or with --setup, or see --help\n");
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
}

// On a terminal the console's screen stays whole: the line comes after its last row.
TEST(StandardError, OnATerminalTheLineFollowsTheScreen) {
  if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal test";
  ScratchBoard board;
  board.Write("tolvarek.def",
              "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\nodir\\callinfo\r\n"
              "c:\\work\r\n0\r\n");
  Tmux tmux;
  ASSERT_EQ(tmux.RunInWindow(board.Path(), 80, 30, ShellLine(ProgramCommand())), "76\n");
  const ChildResult pane = tmux.Command({"capture-pane", "-p"});

  std::vector<std::string> screen = SummaryScreenRows(kSampleSummary);
  screen.insert(screen.end(),
                {"Saving - C:\\NODIR\\CALLINFO.CLR - ** ERROR - File or path not found.",
                 "Run INSTALL again and include the correct path and files."});
  screen.resize(25);
  // The line names the missing folder from the root of the host, over as many rows as it takes.
  const std::string why = "tolvarek: " + (board.Path() / "NODIR").string() +
                          ": cannot save CALLINFO.CLR in this folder: No such file or directory";
  for (std::size_t at = 0; at < why.size(); at += 80) screen.push_back(why.substr(at, 80));
  screen.resize(30);
  EXPECT_EQ(pane.Output, PaneText(screen));
}

}  // namespace
}  // namespace tolvarek
