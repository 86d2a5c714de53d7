// tolvarek --check on copies of the sample board, as it ships and with each mistake a sysop makes:
// what it says of each, that it changes nothing (every file, byte for byte and by the time it last
// changed), and that its exit status is the one a real run on the same board then ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

// The five values of tolvarek.def, one to a line. The name goes in as given, so a caller that
// wants it quoted passes the quotes too; the fifth value, LogHandling, is 0 here.
std::string Settings(const std::string& name, const std::string& bulletinBase,
                     const std::string& workDir) {
  return name + "\r\n01\r\n" + bulletinBase + "\r\n" + workDir + "\r\n0\r\n";
}
// The quotes belong to the value: they keep the comma inside the name from parting it in two.
const std::string kName = "\"Harbour Lights, Portsmouth\"";

// The 14 columns of a history, with the CR LF that ends the line. Rows compare against this text
// byte for byte, and the one that quotes it in a message cuts off the last two bytes first.
const std::string kHistoryHeader =
    "date_read,date_stored,from,calls,uploads,downloads,comments,pages,bulletins_read,"
    "messages_written,messages_deleted,doors_used,local_logons,log_handling\r\n";
// Three dates and eleven numbers make the 14 fields the header names. The line is complete, so a
// history of the header and this line counts as one run.
const std::string kHistoryLine = "12-08-2026,12-15-2026,12-11-26,4,0,1,0,0,0,0,0,0,0,0\r\n";
// The history in the board's folder, so that the check is seen to leave it as it was.
const std::vector<std::string> kWithHistory = {"--history", "history.csv"};
// The start of a refusal for the history's contents. A row adds the reason and then kHistoryLeft,
// and so checks the message as one unbroken text.
const std::string kHistoryNotOurs = "  * <board>/history.csv: cannot add to it: ";
const std::string kHistoryLeft =
    "; a run would leave it as it is and end with 75, \"Path/File access error\", once the "
    "board's own files are done\n"
    "      name another file with --history, or move this one aside: it is not a history this "
    "program wrote\n";

// One board with one thing changed, and what both programs runs must make of it. Rows are filled
// in member order, and the last two members may be left out, which leaves them empty.
struct Case {
  std::string what;
  // Called on a fresh copy of the sample board before its state is recorded, so what it changes is
  // not taken for the check's doing.
  std::function<void(const ScratchBoard&)> breakIt;
  // Expected of the check and of the real run alike.
  int status;
  // What the check says of it, with the board's path written <board>.
  std::vector<std::string> says;
  // The options of the check and of the run.
  std::vector<std::string> options = {};
  // The words that hold the check itself: a lock held, say.
  std::vector<std::string> before = {};
};

// The options are taken by value because --check is put in front of them; the caller's own list
// stays fit for the real run that follows.
ChildResult Check(const ScratchBoard& board, const std::vector<std::string>& before,
                  std::vector<std::string> options = {}) {
  options.insert(options.begin(), "--check");
  return RunChild(ProgramCommand(before, options), board.Path(), "", kUnderToolEnvironment);
}

// A row goes through a fixed order: change the board, record its state, check it, compare the
// state, and then run for real. The real run must come last, as it rewrites the board.
TEST(BoardCheck, SaysWhatARunWouldDoAndEndsAsItWould) {
  const Case cases[] = {
      {"the sample board",
       [](const ScratchBoard&) {},
       0,
       {"The caller log, C:\\WORK\\CALLERS.LOG (<board>/work/CALLERS.LOG): 19185 bytes, 456 "
        "lines, with CR LF line ends.",
        "  read the caller log, count its 456 lines and tally them;\n",
        "  write the colour bulletin C:\\BULLETIN\\CALLINFO.CLR (<board>/bulletin/CALLINFO.CLR), "
        "as a new file;\n",
        "  move the caller log by a rename (a copy of its lines would be its bytes as they "
        "stand) into C:\\WORK\\CALLBACK.LOG",
        "A run now would complete (status 0).\n"}},
      {"no date file",
       [](const ScratchBoard& board) { fs::remove(board.Path() / "tolvarek.dte"); },
       53,
       {"  * <board>/TOLVAREK.DTE: cannot open: No such file or directory (a run ends there with "
        "53, \"File not found\")\n",
        "tolvarek --setup", "A run now would end with 53, \"File not found\""}},
      {"no settings",
       [](const ScratchBoard& board) { fs::remove(board.Path() / "tolvarek.def"); },
       53,
       {"<board>/TOLVAREK.DEF: cannot open: No such file or directory", "tolvarek --setup"}},
      {"a folder name DOS cannot see",
       [](const ScratchBoard& board) {
         // "bulletins" has nine characters, one more than the eight of a DOS name. The folder is
         // renamed along with the setting, so it does exist on the host and its length is the one
         // thing wrong.
         fs::rename(board.Path() / "bulletin", board.Path() / "bulletins");
         board.Write("tolvarek.def", Settings(kName, "c:\\bulletins\\callinfo", "c:\\work"));
       },
       76,
       {"its part bulletins is longer than a DOS name", "cannot save CALLINFO.CLR in this folder"}},
      {"a Linux path for the work folder",
       [](const ScratchBoard& board) {
         // The folder is given as the host would write it, with slashes and no drive, where the
         // settings want a DOS path.
         board.Write("tolvarek.def", Settings(kName, "c:\\bulletin\\callinfo", "/srv/bbs/work"));
       },
       76,
       {"WorkDir /srv/bbs/work is a Linux path"}},
      {"a board laid out as a whole DOS drive",
       [](const ScratchBoard& board) {
         // The board's own folder stands for C:\, so its work folder is C:\WORK. There is no BBS
         // folder in between, and the check names the path that does exist.
         board.Write("tolvarek.def", Settings(kName, "c:\\bulletin\\callinfo", "c:\\bbs\\work"));
       },
       76,
       {"C:\\WORK is there: write C:\\WORK"}},
      {"the bulletins' base a folder, so the bulletins land in the board's root",
       [](const ScratchBoard& board) {
         // An extension is added to the base, so c:\bulletin gives C:\BULLETIN.CLR beside the
         // folder of that name instead of a file inside it. A run can write that, hence status 0
         // with a remark.
         board.Write("tolvarek.def", Settings(kName, "c:\\bulletin", "c:\\work"));
       },
       0,
       {"  - BulletinBase c:\\bulletin", "C:\\BULLETIN.CLR (<board>/BULLETIN.CLR)"}},
      {"an unquoted board name with a comma",
       [](const ScratchBoard& board) {
         // Without quotes the comma ends the first value: "Portsmouth" becomes the second, and the
         // values after it each move one place on.
         board.Write("tolvarek.def",
                     Settings("Harbour Lights, Portsmouth", "c:\\bulletin\\callinfo", "c:\\work"));
       },
       76,
       {"write the board name in double quotes"}},
      {"settings without their fifth value",
       [](const ScratchBoard& board) {
         // Four values, each with its line end: the file is well formed as far as it goes and
         // stops before LogHandling.
         board.Write("tolvarek.def", kName + "\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n");
       },
       62,
       {"lacks its fifth, LogHandling"}},
      {"a board name in UTF-8 the file does not declare",
       [](const ScratchBoard& board) {
         // The last letter of the name is the two bytes C3 A9. The run still completes, so the
         // check remarks on it without changing the status.
         board.Write("tolvarek.def", Settings("Caf\xc3\xa9", "c:\\bulletin\\callinfo", "c:\\work"));
       },
       0,
       {"is written in UTF-8, which the file does not declare"}},
      {"a stored date of another form",
       [](const ScratchBoard& board) { board.Write("tolvarek.dte", "\"2026-12-20\"\r\n"); },
       0,
       {"which is no date of the form MM-DD-YYYY"}},
      {"a read-only bulletin",
       [](const ScratchBoard& board) {
         // The file has to be written before its permissions are taken away.
         board.Write("bulletin/CALLINFO.BBS", "last night's");
         // With no further argument the permissions are replaced, not added to, so the file's mode
         // becomes 0400.
         fs::permissions(board.Path() / "bulletin/CALLINFO.BBS", fs::perms::owner_read);
       },
       75,
       {"<board>/bulletin/CALLINFO.BBS: cannot open: the file has no write permission "
        "(read-only) (a run ends there with 75"}},
      {"a bulletin that is a link to the log",
       [](const ScratchBoard& board) {
         // The target of a link is read from the link's own folder, so ../work leads from bulletin
         // to the board's work folder. Writing this bulletin would write over the log that is
         // being read.
         fs::create_symlink("../work/CALLERS.LOG", board.Path() / "bulletin/CALLINFO.CLR");
       },
       75,
       {"are one file: a symbolic link leads from one to the other"}},
      {"a bulletin that is a link to a file elsewhere",
       [](const ScratchBoard& board) {
         fs::create_directory(board.Path() / "shown");
         // The link's target does not exist yet, but its folder does, so a run can create the file
         // there and leave the link in place.
         fs::create_symlink("../shown/callinfo.bbs", board.Path() / "bulletin/CALLINFO.BBS");
       },
       0,
       {"a symbolic link: the file it leads to, <board>/shown/callinfo.bbs, is replaced beside "
        "itself and the link stays"}},
      {"a log with LF line ends and one added by a DOS door",
       [](const ScratchBoard& board) {
         // Two of the three lines end in LF alone and one in CR LF, so LF is the form reported,
         // with a remark on the mixture.
         board.Write("work/CALLERS.LOG", "Caller #1\nUploaded X\nCaller #2\r\n");
       },
       0,
       {"3 lines, with LF line ends", "most of its lines end in LF without CR"}},
      {"no caller log (a night without calls)",
       [](const ScratchBoard& board) { fs::remove(board.Path() / "work/CALLERS.LOG"); },
       53,
       {"<board>/work/CALLERS.LOG: cannot open: No such file or directory",
        "on a night without calls"}},
      {"no history yet",
       [](const ScratchBoard&) {},
       0,
       {"  start the history <board>/history.csv with its header and tonight's line, once the "
        "board's own files are done.\n"},
       kWithHistory},
      {"a history of a run",
       [](const ScratchBoard& board) { board.Write("history.csv", kHistoryHeader + kHistoryLine); },
       0,
       {"  add tonight's line to the history <board>/history.csv (1 run in it so far), once the "
        "board's own files are done.\n"},
       kWithHistory},
      {"a history whose last line a power failure cut short",
       [](const ScratchBoard& board) {
         // The first 20 characters of a line, "12-08-2026,12-15-202", with no line end. These are
         // the 20 bytes the check says a run would cut away, and the whole line before them still
         // counts as one run.
         board.Write("history.csv", kHistoryHeader + kHistoryLine + kHistoryLine.substr(0, 20));
       },
       0,
       {"  cut away the last 20 bytes of the history <board>/history.csv, a line cut short (by a "
        "power failure or a failed run), and add tonight's line to it (1 run in it so far), once "
        "the board's own files are done.\n",
        "A run now would complete (status 0).\n"},
       kWithHistory},
      {"a history another program wrote",
       [](const ScratchBoard& board) {
         // A sound CSV file, but with another header: the first line alone decides that the
         // history is refused.
         board.Write("history.csv", "date,calls\r\n12-15-2026,4\r\n");
       },
       75,
       {kHistoryNotOurs + "its first line is not \"" +
        kHistoryHeader.substr(0, kHistoryHeader.size() - 2) + "\", the header of a history" +
        kHistoryLeft},
       kWithHistory},
      {"a history with a line of its tail a field short",
       [](const ScratchBoard& board) {
         // The short line comes after the header and one good line, so the offset expected is the
         // sum of their sizes, counted in bytes from 0.
         board.Write("history.csv", kHistoryHeader + kHistoryLine + "12-15-2026,4\r\n");
       },
       75,
       {kHistoryNotOurs + "the line at byte offset " +
        std::to_string(kHistoryHeader.size() + kHistoryLine.size()) + ": 2 fields, not 14" +
        kHistoryLeft},
       kWithHistory},
      {"a history with a count that is no number",
       [](const ScratchBoard& board) {
         // Three texts, ten numbers and "two" make 14 fields, so the line passes the count of
         // fields and fails on the value of the last one.
         board.Write("history.csv", kHistoryHeader + "a,b,c,1,2,3,4,5,6,7,8,9,10,two\r\n");
       },
       75,
       {kHistoryNotOurs + "the line at byte offset " + std::to_string(kHistoryHeader.size()) +
        ": log_handling is \"two\", not a whole number" + kHistoryLeft},
       kWithHistory},
      {"a read-only history",
       [](const ScratchBoard& board) {
         // A header without lines is a history in order, which leaves the missing write permission
         // as the reason for the refusal.
         board.Write("history.csv", kHistoryHeader);
         fs::permissions(board.Path() / "history.csv", fs::perms::owner_read);
       },
       75,
       {"  * <board>/history.csv: cannot open: the file has no write permission (read-only); a "
        "run would end with 75, \"Path/File access error\", once the board's own files are "
        "done\n"},
       kWithHistory},
      {"a history that is a folder",
       [](const ScratchBoard& board) { fs::create_directory(board.Path() / "history.csv"); },
       75,
       {"  * <board>/history.csv: cannot open: Is a directory; a run would end with 75"},
       kWithHistory},
      {"a summary and a page to be written",
       [](const ScratchBoard&) {},
       0,
       {"  write the summary <board>/night.json, once the board's own files are done;\n"
        "  write the web page <board>/night.html, once the board's own files are done.\n"},
       {"--json", "night.json", "--html", "night.html"}},
      {"a summary that is a folder",
       [](const ScratchBoard& board) { fs::create_directory(board.Path() / "night.json"); },
       75,
       {"  * <board>/night.json: cannot write: Is a directory; a run would end with 75, "
        "\"Path/File access error\", once the board's own files are done\n"},
       {"--json", "night.json"}},
      {"a read-only page",
       [](const ScratchBoard& board) {
         // The page must exist to be read-only; its contents play no part in the message.
         board.Write("night.html", "last night's");
         fs::permissions(board.Path() / "night.html", fs::perms::owner_read);
       },
       75,
       {"  * <board>/night.html: cannot write: the file has no write permission (read-only); a "
        "run would end with 75"},
       {"--html", "night.html"}},
  };
  for (const Case& c : cases) {
    // A new board for each row, so that neither the row's change nor the real run at its end
    // reaches the next one.
    ScratchBoard board;
    c.breakIt(board);
    // Taken after the row's change and before the check, so a difference found later can come only
    // from the check.
    const DirectoryState before = StateUnder(board.Path());
    const ChildResult check = Check(board, c.before, c.options);
    EXPECT_EQ(check.Status, c.status) << c.what << "\n" << check.Output;
    // What the check finds goes to standard output, mistakes included; standard error stays empty
    // even when the status is not 0.
    EXPECT_EQ(check.Error, "") << c.what;
    // The scratch board's path differs from run to run, so it is replaced by <board> before the
    // words are compared.
    const std::string said = board.Marked(check.Output);
    // Each text is looked for on its own, anywhere in the output, so a row can quote just the part
    // that matters to it.
    for (const std::string& words : c.says)
      EXPECT_NE(said.find(words), std::string::npos) << c.what << ": no " << words << "\n" << said;
    EXPECT_EQ(StateUnder(board.Path()), before) << c.what << ": the check changed the board";
    // The same options without --check, on the board the check has just left unchanged.
    const ChildResult run =
        RunChild(ProgramCommand(c.before, c.options), board.Path(), "", kUnderToolEnvironment);
    EXPECT_EQ(run.Status, c.status) << c.what << ": a run ends otherwise\n" << run.Error;
  }
}

// Another run on the board: the check says so, and makes no lock file of its own.
TEST(BoardCheck, TellsOfAnotherRunHoldingTheBoard) {
  if (!HaveProgram("flock")) GTEST_SKIP() << "install util-linux for flock";
  ScratchBoard board;
  // First without a lock file: the check must succeed and must not leave one behind, which the
  // next lines make sure of.
  const ChildResult free = Check(board, {});
  EXPECT_EQ(free.Status, 0);
  EXPECT_FALSE(board.Exists("work/TOLVAREK.LCK"));
  // An empty file is enough, as the lock is held on the file and not written in it.
  board.Write("work/TOLVAREK.LCK", "");
  // flock locks the file, starts the command that follows as its child and keeps the lock until
  // that ends. Put before the program, it plays the other run, and it passes on the program's exit
  // status.
  const std::vector<std::string> held = {"flock", (board.Path() / "work/TOLVAREK.LCK").string()};
  const ChildResult check = Check(board, held);
  EXPECT_EQ(check.Status, 70);
  EXPECT_NE(
      board.Marked(check.Output).find("<board>/work/TOLVAREK.LCK: another run holds the board now"),
      std::string::npos)
      << check.Output;
  // The real run under the same lock must end with the 70 that the check foretold.
  EXPECT_EQ(RunChild(ProgramCommand(held), board.Path(), "", kUnderToolEnvironment).Status, 70);
}

}  // namespace
}  // namespace tolvarek
