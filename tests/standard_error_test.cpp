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

// Runs the program on scratch boards that each have something changed, and compares exit status,
// console and standard error. Two tables hold the cases that need one run and no arguments: a Case
// prepares its board, and a loop runs the program there and checks all three results. The tests
// after the tables cover what a row cannot hold: a path that varies with the scratch folder, a
// second run that depends on the first, arguments, and a real terminal. Expected errors are
// written with <board> for the scratch folder, whose path is different for each board.
const std::string kNotFound =
    "** ERROR - File or path not found.\r\n"
    "Run INSTALL again and include the correct path and files.\r\n";
const std::string kLogMissing =
    "\r\n"
    "ERROR **  CALLERS.LOG missing in path C:\\WORK\r\n"
    "Please check with INSTALL or your Wendmore Work Directory.\r\n";

// Takes out every CR, so that each line of the file ends in LF alone, which is a different case
// from a file that mixes both line ends.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The report's text with the address left open: it names a statement, not a file.
std::regex Report(const std::string& text, int line) {
  // The text goes into the pattern unescaped, so it must hold no characters special to a regex.
  // The callers use regex_match, so nothing may stand before or after the report in the string
  // they pass.
  return std::regex("\r\n" + text + " in line " + std::to_string(line) +
                    " of module TOLVAREK at address [0-9A-F]{4}:[0-9A-F]{4}\r\n");
}

// One row of a table: what to do to a fresh sample board, and what the run on it must then give.
// The name only appears in failure messages, to tell which row failed.
struct Case {
  std::string name;
  std::function<void(const ScratchBoard&)> prepare;
  int status;
  // Gets the whole console output of the run, and decides itself whether to compare all of it, its
  // end or a pattern.
  std::function<bool(const std::string&)> consoleIsAsBefore;
  // The whole of standard error, compared exactly; an empty string means that the run must write
  // nothing there.
  std::string errors;
};

// The expected text comes first so that std::bind_front can fix it and leave the console as the
// one open parameter. The bound object keeps its own copy of the text, so a temporary may be
// passed.
bool Is(const std::string& expected, const std::string& console) {
  return console == expected;
}

TEST(StandardError, TellsWhatTheConsoleDoesNot) {
  const std::string sampleLog = SampleBoardFile("work/CALLERS.LOG");
  const std::string sampleRun = StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary));
  std::string longLineLog = "Caller #1\r\nCaller #2\r\n" + std::string(40000, '~') + "\r\n";
  // Two lines of nine characters and a CR LF take 2 * 11 = 22 bytes, so the third line, the long
  // one, begins at offset 22.
  const std::size_t longLineOffset = 22;
  // The CR LF at the end of line 13.
  const std::size_t cutLineEnd = sampleLog.find("\r\n21:08  Scanned");
  // Some of the lambdas capture the locals above by reference; this works because the table is
  // used up within this test.
  const Case cases[] = {
      {"a missing date file",
       [](const ScratchBoard& board) { std::filesystem::remove(board.Path() / "tolvarek.dte"); },
       53, std::bind_front(Is, kNotFound),
       "tolvarek: <board>/TOLVAREK.DTE: cannot open: No such file or directory\n"
       "tolvarek: tolvarek.dte holds the day the next report counts from, and every completed run "
       "writes it; make the first with tolvarek --setup, or in the shell with today's date: "
       "printf '\"%s\"\\r\\n' \"$(date +%m-%d-%Y)\" > tolvarek.dte\n"},
      {"a night without calls",
       [](const ScratchBoard& board) {
         // The work folder itself stays, so the status is 53, for a missing file, and not the 76
         // that the second table expects for a missing folder.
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
         // No line of this log has a CR, and nothing is reported. The warnings further down are
         // for logs where a few lines end in LF among others that end in CR LF.
         board.Write("work/CALLERS.LOG", WithoutCarriageReturns(sampleLog));
       },
       0, std::bind_front(Is, sampleRun), ""},
      {"settings saved with a byte-order mark",
       [](const ScratchBoard& board) {
         // The three bytes are the UTF-8 byte-order mark. It must not be read as part of the board
         // name, nor upset the quote that follows it.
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
         // There is no byte-order mark here, so the bytes count as code page 437: C3 A9, one
         // accented letter in UTF-8, becomes the two characters that the warning shows. The
         // console does not show the board name, so its stream equals the sample's.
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
         // The report must be the entire console output: the settings fail before the start screen
         // is drawn.
         return std::regex_match(console, Report("Type mismatch", kEndOfRunLine));
       },
       "tolvarek: <board>/tolvarek.def: cannot read: line 2: U+20AC (\xe2\x82\xac) is not in code "
       "page 437\n"},
      {"a caller's escape sequences in the From columns",
       [&](const ScratchBoard& board) {
         // The text up to and including the space after the colon is 48 characters long, so the
         // two escape sequences, four characters each, fill columns 49 to 56 exactly. The line
         // ends in CR LF, so this message is the only one expected.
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
         // The log is opened only after the start screen, so that screen is cut off before the
         // pattern is matched. Checking starts_with first also keeps substr within the string when
         // the output is shorter.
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
         // The target is resolved from the folder that holds the link, so ../calls.txt in work
         // leads to calls.txt in the board's own folder, where the line above put the log.
         std::filesystem::create_symlink("../calls.txt", board.Path() / "work/CALLERS.LOG");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary))),
       "tolvarek: <board>/work/CALLERS.LOG: the caller log was a symbolic link; moving it removed "
       "the "
       "link, not the file it points to, which still holds the calls just counted (link the work "
       "directory instead)\n"},
  };
  // Every case gets a board of its own, because a run moves the log and rewrites the date file.
  // The checks do not stop the loop, so one failing case does not hide the rest.
  for (const Case& c : cases) {
    ScratchBoard board;
    c.prepare(board);
    // The run takes the host's real date, so no expected text in the table may depend on today.
    const ChildResult run = RunChild(ProgramCommand(), board.Path());
    EXPECT_EQ(run.Status, c.status) << c.name;
    EXPECT_TRUE(c.consoleIsAsBefore(run.Output)) << c.name << ":\n" << run.Output;
    EXPECT_EQ(board.Marked(run.Error), c.errors) << c.name;
  }
}

// For failures that come after screens already drawn: only the end of the console is compared. The
// parameters are in the order that std::bind_front needs, as in Is.
bool EndsWith(const std::string& end, const std::string& console) {
  return console.ends_with(end);
}

// The settings of the sample board with other values in their places.
std::string Settings(const std::string& bulletinBase, const std::string& workDir) {
  // The name is quoted because of its comma; without the quotes, the values after it would move
  // one place on. The closing 0 has a completed run move the log.
  return "\"Harbour Lights, Portsmouth\"\r\n01\r\n" + bulletinBase + "\r\n" + workDir + "\r\n0\r\n";
}

// A failure whose cause is known is followed by its cure, on standard error only; a completed run
// tells of none of them.
TEST(StandardError, NamesTheCureWhereTheCauseIsKnown) {
  const std::string notThere =
      " (tolvarek --check lists the names in the board's folder that DOS "
      "cannot see)";
  // The path goes between this text and the next one, in capitals, as the console shows it
  // whatever the case in the settings.
  const std::string logMissingIn = "\r\nERROR **  CALLERS.LOG missing in path ";
  const std::string checkInstall =
      "\r\nPlease check with INSTALL or your Wendmore Work Directory.\r\n";
  const std::string saveFailed =
      " - ** ERROR - File or path not found.\r\nRun INSTALL again and include the correct path "
      "and files.\r\n";
  const std::regex pastTheEnd = Report("Input past end of file", 441);
  const Case cases[] = {
      {"a folder without tolvarek.def",
       [](const ScratchBoard& board) { std::filesystem::remove(board.Path() / "tolvarek.def"); },
       53, std::bind_front(Is, kNotFound),
       "tolvarek: <board>/TOLVAREK.DEF: cannot open: No such file or directory (run tolvarek in "
       "the "
       "board's folder, the one that holds tolvarek.def)\n"
       "tolvarek: a new board is set up with tolvarek --setup, which asks for the five settings "
       "and "
       "writes tolvarek.def and tolvarek.dte\n"},
      {"a folder whose name DOS does not see",
       [](const ScratchBoard& board) {
         // The folder and the setting agree on the host, yet the save fails: DOS takes eight
         // characters and puts the ninth into the extension, so bulletins is looked up as
         // BULLETIN.S. The console still shows the name in full.
         std::filesystem::rename(board.Path() / "bulletin", board.Path() / "bulletins");
         board.Write("tolvarek.def", Settings("c:\\bulletins\\callinfo", "c:\\work"));
       },
       76, std::bind_front(EndsWith, "Saving - C:\\BULLETINS\\CALLINFO.CLR" + saveFailed),
       "tolvarek: <board>/BULLETIN.S: cannot save CALLINFO.CLR in this folder: No such file or "
       "directory\n"
       "tolvarek: BulletinBase c:\\bulletins\\callinfo: its part bulletins is longer than a DOS "
       "name, which has up to eight characters and three more after a dot, so DOS reads it as "
       "BULLETIN.S and cannot see a folder bulletins; give the folder a DOS name" +
           notThere + "\n"},
      {"a base name too long for DOS",
       [](const ScratchBoard& board) {
         // Here too the ninth character would begin an extension, but .CLR follows it, so no DOS
         // name results at all. That gives status 64, a bad name, where the folder above gave 76,
         // a path not found.
         board.Write("tolvarek.def", Settings("c:\\bulletin\\callinfo2", "c:\\work"));
       },
       64,
       std::bind_front(EndsWith,
                       "Saving - C:\\BULLETIN\\CALLINFO2.CLR - \r\n** ERROR - File name "
                       "bad.  Check with INSTALL.EXE\r\n"),
       "tolvarek: C:\\BULLETIN\\CALLINFO2.CLR: not a DOS name: a part has more than eight "
       "characters before its dot (the ninth begins the extension)\n"
       "tolvarek: BulletinBase c:\\bulletin\\callinfo2: its base name callinfo2 is longer than a "
       "DOS name, which has up to eight characters and three more after a dot; give the bulletins "
       "a base name DOS can take, such as CALLINFO\n"},
      {"a Linux path for the work folder",
       [](const ScratchBoard& board) {
         // The path is looked up below the board's folder, which stands for the root of drive C:,
         // and not from the root of the host.
         board.Write("tolvarek.def", Settings("c:\\bulletin\\callinfo", "/srv/bbs/work"));
       },
       76, std::bind_front(EndsWith, logMissingIn + "/SRV/BBS/WORK" + checkInstall),
       "tolvarek: <board>/SRV/BBS/WORK/CALLERS.LOG: cannot open: No such file or directory\n"
       "tolvarek: WorkDir /srv/bbs/work is a Linux path, but the settings take DOS paths on drive "
       "C:, which is the board's folder <board>; a folder elsewhere is reached through a symbolic "
       "link in it\n"},
      {"the work folder of a board that had a DOS drive of its own",
       [](const ScratchBoard& board) {
         // The sample board has a work folder right below its own, so the cure can name C:\WORK as
         // the path to write instead.
         board.Write("tolvarek.def", Settings("c:\\bulletin\\callinfo", "c:\\bbs\\work"));
       },
       76, std::bind_front(EndsWith, logMissingIn + "C:\\BBS\\WORK" + checkInstall),
       "tolvarek: <board>/BBS/WORK/CALLERS.LOG: cannot open: No such file or directory\n"
       "tolvarek: WorkDir c:\\bbs\\work is C:\\BBS\\WORK, which is not there: drive C: is the "
       "board's folder <board> itself, not a drive it lies on, so the board's folders come right "
       "after C:\\, and C:\\WORK is there: write C:\\WORK\n"},
      {"settings without their fifth value",
       [](const ScratchBoard& board) {
         // Four lines only, so the read of LogHandling meets the end of the file. The console then
         // holds nothing but the report.
         board.Write(
             "tolvarek.def",
             "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n");
       },
       62, [&](const std::string& console) { return std::regex_match(console, pastTheEnd); },
       "tolvarek: <board>/tolvarek.def: cannot read: the file ends before the value being read\n"
       "tolvarek: tolvarek.def holds four values, and lacks its fifth, LogHandling (0 moves "
       "CALLERS.LOG into CALLBACK.LOG after each run, 2 leaves it in place); it holds five values, "
       "one a line: BoardName, NodeNumber, BulletinBase, WorkDir and LogHandling (tolvarek --setup "
       "writes them)\n"},
      {"a board name with a comma and no quotes",
       [](const ScratchBoard& board) {
         // The comma splits the first line, which makes six values: Harbour Lights, Portsmouth,
         // 01, the bulletin base, the work folder and 0. The fourth is taken as WorkDir, so the
         // log is looked for below bulletin/CALLINFO.
         board.Write(
             "tolvarek.def",
             "Harbour Lights, Portsmouth\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n");
       },
       76, std::bind_front(EndsWith, logMissingIn + "C:\\BULLETIN\\CALLINFO" + checkInstall),
       "tolvarek: <board>/bulletin/CALLINFO/CALLERS.LOG: cannot open: No such file or directory\n"
       "tolvarek: tolvarek.def holds 6 values where it takes five, and its first, the board name, "
       "holds a comma but is not in double quotes: the comma ends the name there, so the values "
       "after it are read in the wrong places (Portsmouth as NodeNumber, c:\\bulletin\\callinfo as "
       "WorkDir); write the board name in double quotes: \"Harbour Lights, Portsmouth\"\n"},
      {"further lines after the fifth value",
       [](const ScratchBoard& board) {
         // Reading stops after the fifth value, so neither this line nor the comma in it brings a
         // message.
         board.Write("tolvarek.def", Settings("c:\\bulletin\\callinfo", "c:\\work") +
                                         "Set up for the node in the back room, 1994\r\n");
       },
       0, std::bind_front(Is, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary))), ""},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    c.prepare(board);
    const ChildResult run = RunChild(ProgramCommand(), board.Path());
    EXPECT_EQ(run.Status, c.status) << c.name;
    EXPECT_TRUE(c.consoleIsAsBefore(run.Output)) << c.name << ":\n" << run.Output;
    // The comparison takes in both lines, so the cure must come after the failure it explains, and
    // no third line may follow.
    EXPECT_EQ(board.Marked(run.Error), c.errors) << c.name;
  }
}

// The board's own path for the work folder: the cure writes it as the DOS path it is. (With a
// long scratch folder the run ends on the name, too long for DOS, rather than on the folder.)
TEST(StandardError, AHostPathInTheBoardIsGivenAsItsDosPath) {
  ScratchBoard board;
  board.Write("tolvarek.def", Settings("c:\\bulletin\\callinfo", board.Path().string() + "/work"));
  const ChildResult run = RunChild(ProgramCommand(), board.Path());
  EXPECT_TRUE(run.Status == 76 || run.Status == 64) << run.Status;
  // Only the cure is compared, since the line before it depends on which of the two statuses the
  // run ended with.
  EXPECT_TRUE(board.Marked(run.Error).ends_with(
      "tolvarek: WorkDir <board>/work is a Linux path, but the settings take "
      "DOS paths on drive C:, which is the board's folder <board>: write "
      "C:\\WORK\n"))
      << board.Marked(run.Error);
}

// The command that the cure gives makes a date file that the next run reads: with the log left in
// place, the bulletins report from its date.
TEST(StandardError, TheDateFileCommandOfTheCureMakesOne) {
  ScratchBoard board;
  std::filesystem::remove(board.Path() / "tolvarek.dte");
  // The last value is 2 because a run that moves the sample log heads its bulletin From 12-18-26,
  // which would not show the date that the command wrote.
  board.Write("tolvarek.def",
              "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\n"
              "c:\\work\r\n2\r\n");
  const ChildResult failed = RunChild(ProgramCommand(), board.Path());
  ASSERT_EQ(failed.Status, 53);
  const std::string lead = "with today's date: ";
  const std::size_t at = failed.Error.find(lead);
  ASSERT_NE(at, std::string::npos) << failed.Error;
  // The command runs from the end of the lead to the first real newline. The \r\n inside its
  // printf is written with backslashes, so it does not end the search early.
  const std::string command =
      failed.Error.substr(at + lead.size(), failed.Error.find('\n', at) - at - lead.size());
  // The command writes to tolvarek.dte without a path, so the shell has to start in the board's
  // folder.
  ASSERT_EQ(RunChild({"sh", "-c", command}, board.Path().string()).Status, 0) << command;
  // Read before the second run, because a completed run stores its own date in this file.
  const std::string date = board.Read("tolvarek.dte");
  ASSERT_TRUE(std::regex_match(date, std::regex("\"[01][0-9]-[0-3][0-9]-[0-9]{4}\"\r\n"))) << date;

  const ChildResult run = RunChild(ProgramCommand(), board.Path());
  EXPECT_EQ(run.Status, 0) << run.Error;
  EXPECT_EQ(run.Error, "");
  // Skips the opening quote and takes the ten characters of the date: "12-22-2026" in its quotes
  // gives 12-22-2026.
  EXPECT_NE(board.Read("bulletin/CALLINFO.BBS").find("From " + date.substr(1, 10)),
            std::string::npos);
}

// Each of the two is a valid argument alone, so this refusal is about the pair. Neither is carried
// out, as the empty output shows, and the log is still in its place.
TEST(StandardError, TwoKnownArgumentsAreOneTooMany) {
  ScratchBoard board;
  const ChildResult run = RunChild(ProgramCommand({}, {"--help", "--version"}), board.Path());
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Error,
            "tolvarek: --help and --version stand alone; run it in the board's directory with no "
            "arguments or with the options that --help lists\n");
  EXPECT_EQ(board.Read("work/CALLERS.LOG"), SampleBoardFile("work/CALLERS.LOG"));
}

// On a terminal the console's screen stays whole: the line comes after its last row.
TEST(StandardError, OnATerminalTheLineFollowsTheScreen) {
  if (!HaveProgram("tmux")) GTEST_SKIP() << "install tmux to run the terminal test";
  ScratchBoard board;
  // The board has no folder NODIR, so the run gets as far as the summary and then fails on the
  // first file it saves.
  board.Write("tolvarek.def",
              "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\nodir\\callinfo\r\n"
              "c:\\work\r\n0\r\n");
  Tmux tmux;
  // The window has five rows more than the 25-row screen, which leaves room for the error line
  // below it without scrolling.
  ASSERT_EQ(tmux.RunInWindow(board.Path(), 80, 30, ShellLine(ProgramCommand())), "76\n");
  const ChildResult pane = tmux.Command({"capture-pane", "-p"});

  std::vector<std::string> screen = SummaryScreenRows(kSampleSummary);
  screen.insert(screen.end(),
                {"Saving - C:\\NODIR\\CALLINFO.CLR - ** ERROR - File or path not found.",
                 "Run INSTALL again and include the correct path and files."});
  // Fills the screen up with blank rows to its full 25, so that the error line is expected from
  // row 26 on.
  screen.resize(25);
  // The line names the missing folder from the root of the host, over as many rows as it takes.
  const std::string why = "tolvarek: " + (board.Path() / "NODIR").string() +
                          ": cannot save CALLINFO.CLR in this folder: No such file or directory";
  // Cuts the message where the 80-column window wraps it: 170 characters would make rows of 80, 80
  // and 10.
  for (std::size_t at = 0; at < why.size(); at += 80) screen.push_back(why.substr(at, 80));
  // Blank rows make up the rest of the window. The message must fit in five rows, 400 characters,
  // or this would cut off its end.
  screen.resize(30);
  EXPECT_EQ(pane.Output, PaneText(screen));
}

}  // namespace
}  // namespace tolvarek
