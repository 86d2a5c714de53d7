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
#include "textio/statement_runner.h"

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
  // The CR LF at the end of line 13.
  const std::size_t cutLineEnd = sampleLog.find("\r\n21:08  Scanned");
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
      // As the board writes them: nothing the sysop must act on.
      {"settings with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", WithoutCarriageReturns(SampleBoardFile("tolvarek.def")));
       },
       0, std::bind_front(Is, sampleRun), ""},
      {"a date file with LF line ends",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", WithoutCarriageReturns(SampleBoardFile("tolvarek.dte")));
       },
       0, std::bind_front(Is, sampleRun), ""},
      {"a caller log with LF line ends",
       [&](const ScratchBoard& board) {
         board.Write("work/CALLERS.LOG", WithoutCarriageReturns(sampleLog));
       },
       0, std::bind_front(Is, sampleRun), ""},
      {"settings saved with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.def"));
       },
       0, std::bind_front(Is, sampleRun), ""},
      {"a date file saved with a byte-order mark",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.dte", "\xef\xbb\xbf" + SampleBoardFile("tolvarek.dte"));
       },
       0, std::bind_front(Is, sampleRun), ""},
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
      // Each line that ends in LF alone counts, those the fast reads pass over too: one in the
      // middle of the log, two together at its end.
      {"a caller log with three lines that end in LF alone",
       [&](const ScratchBoard& board) {
         std::string log = sampleLog;
         log.erase(cutLineEnd, 1);
         board.Write("work/CALLERS.LOG",
                     log + "23:58  Scanned new files, 2 found\n23:59  Logoff, 3 minutes online\n");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary))),
       "tolvarek: <board>/work/CALLERS.LOG: warning: line 13, at byte offset " +
           std::to_string(sampleLog.rfind("\r\n", cutLineEnd - 1) + 2) +
           ", ends in LF without CR, and so do 2 more; such a line is read together with the "
           "line after it, so the counts may be off\n"},
      {"settings with a line that ends in LF alone",
       [](const ScratchBoard& board) {
         std::string settings = SampleBoardFile("tolvarek.def");
         settings.replace(settings.size() - 2, 2, "\n");
         board.Write("tolvarek.def", settings);
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.def: warning: line 5, at byte offset 65, ends in LF without "
       "CR; such a line is read together with the line after it, so the settings may be off\n"},
      {"a board name in UTF-8 that the settings do not declare",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def",
                     "Caf\xc3\xa9 Ol\xc3\xa9\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n");
       },
       0, std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.def: warning: the board name \"Caf\xc3\xa9 Ol\xc3\xa9\" is "
       "written in "
       "UTF-8, which the file does not declare, so callers see \"Caf\xe2\x94\x9c\xe2\x8c\x90 "
       "Ol\xe2\x94\x9c\xe2\x8c\x90\"; save the file as UTF-8 with BOM, or convert it to code page "
       "437\n"},
      {"a date file that holds no date of the form MM-DD-YYYY",
       [](const ScratchBoard& board) { board.Write("tolvarek.dte", "12-01-92\r\n"); }, 0,
       std::bind_front(Is, sampleRun),
       "tolvarek: <board>/tolvarek.dte: warning: it holds \"12-01-92\", which is no date of the "
       "form MM-DD-YYYY; it is taken as it stands where the bulletins show the stored date, and a "
       "completed run stores today's date in its place\n"},
      {"a character of declared UTF-8 that code page 437 lacks",
       [](const ScratchBoard& board) {
         board.Write("tolvarek.def",
                     "\xef\xbb\xbf\"Harbour Lights\"\r\n\xe2\x82\xac"
                     "1\r\n");
       },
       13,
       [](const std::string& console) {
         return std::regex_match(console, Report("Type mismatch", kEndOfRunLine));
       },
       "tolvarek: <board>/tolvarek.def: cannot read: line 2: U+20AC (\xe2\x82\xac) is not in code "
       "page 437\n"},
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
            "arguments or with --html FILE, or see --help\n");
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
