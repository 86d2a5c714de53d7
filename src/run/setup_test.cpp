/*
 * Runs RunSetup on an in-memory disk with a scripted terminal and a fixed date, then checks the
 * exit code, the text shown, the messages and the exact contents of tolvarek.def and tolvarek.dte.
 * A test first puts on the disk what the board already has, then scripts the answers with Type or
 * fills a SetupRequest, and then calls Setup. The fakes live as long as the test, so a second
 * Setup in one test sees the disk and the messages the first one left. An exit code of 0 goes with
 * settings written or kept, 2 with nothing changed.
 */
#include "run/setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/fake_file_system.h"
#include "doubles/fake_growing_files.h"
#include "doubles/fake_outside_files.h"
#include "platform/fixed_calendar.h"
#include "support/recording_messages.h"
#include "support/scripted_terminal.h"

namespace tolvarek {
namespace {

// The five lines stand in the order BoardName, NodeNumber, BulletinBase, WorkDir, LogHandling. The
// name is quoted because of its comma. 01 and the lower-case paths differ from the defaults 1 and
// C:\WORK, so a test can tell a kept value from a default.
const std::string kSampleSettings =
    "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n";

// A board folder on the in-memory disk, set up by a sysop at a terminal or with options.
class SetupTest : public testing::Test {
 protected:
  // Without an argument the request is empty, as when no option is given, so the values have to
  // come from the terminal.
  int Setup(const SetupRequest& request = {}) {
    return RunSetup({disk, terminal, clock, messages, outside, growing}, request);
  }
  void Type(std::vector<std::string> lines, bool isTerminal = true) {
    // Replaces the whole terminal: answers left over and the text shown so far are gone, so Shown
    // starts empty for the next Setup.
    terminal = ScriptedTerminal(std::move(lines), isTerminal);
  }
  // The disk was not changed: nothing was made, written or removed on it.
  void ExpectUnchanged() const {
    // The log covers the disk since the test began, so one call after two setups judges both.
    for (const std::string& operation : disk.OperationLog()) {
      // The words are sought anywhere in an entry, so a path used in these tests must not contain
      // one of them.
      for (const char* change : {"MakeDirectory", "Create", "Rename", "Remove", "WriteAt"}) {
        EXPECT_EQ(operation.find(change), std::string::npos) << operation;
      }
    }
  }

  FakeFileSystem disk;
  ScriptedTerminal terminal{{}};
  // A board without a date file gets this day in tolvarek.dte.
  FixedCalendar clock{CalendarDate{2026, 12, 22}};
  RecordingMessages messages;
  FakeOutsideFiles outside;
  FakeGrowingFiles growing;
};

TEST_F(SetupTest, TheSysopTypesEachValueAndEnterKeepsOne) {
  // Eleven answers serve five settings: the name; Enter for node 1; a refused base, then Enter for
  // the default and Enter to make its folder; Enter for C:\WORK, n to its folder, so the path is
  // asked again, then c:\work and y; 3 is refused and 2 taken.
  Type({"Harbour Lights, Portsmouth", "", "c:\\bulletins\\callinfo", "", "", "", "n", "c:\\work",
        "y", "3", "2"});
  ASSERT_EQ(Setup(), 0) << terminal.Shown;
  const std::string bulletinBase =
      "BulletinBase, the folder and base name of the bulletins [C:\\BULLETIN\\CALLINFO]: ";
  const std::string workDir = "WorkDir, the folder that holds CALLERS.LOG [C:\\WORK]: ";
  const std::string logHandling =
      "LogHandling, 0 to move CALLERS.LOG into CALLBACK.LOG after each run, 2 to leave it [0]: ";
  // The whole dialogue is compared, so the order counts too: a refused value brings its own
  // question back, and the folders are reported as made only after the last answer.
  EXPECT_EQ(
      terminal.Shown,
      "Setting up the board in C:\\, which is drive C: to the board.\n"
      "Enter keeps the value in brackets.\n\n"
      "BoardName, the board's name in the bulletins: Harbour Lights, Portsmouth\n"
      "NodeNumber, shown after it [1]: \n" +
          bulletinBase + "c:\\bulletins\\callinfo\n" +
          "  Refused: BulletinBase c:\\bulletins\\callinfo: its part bulletins is longer than a "
          "DOS name, which has up to eight characters and three more after a dot, so DOS reads "
          "it as BULLETIN.S and cannot see a folder bulletins; give the folder a DOS name "
          "(tolvarek --check lists the names in the board's folder that DOS cannot see)\n" +
          bulletinBase + "\n" +
          "  C:\\BULLETIN is not there: make the folder C:\\BULLETIN? [Y/n] \n" + workDir + "\n" +
          "  C:\\WORK is not there: make the folder C:\\WORK? [Y/n] n\n" + workDir + "c:\\work\n" +
          "  C:\\WORK is not there: make the folder C:\\WORK? [Y/n] y\n" + logHandling + "3\n" +
          "  Refused: LogHandling 3 is neither 0 nor 2: 0 moves CALLERS.LOG into CALLBACK.LOG "
          "after each run, 2 leaves it in place\n" +
          logHandling + "2\n\n" +
          "Made the folder C:\\BULLETIN.\n"
          "Made the folder C:\\WORK.\n"
          "Wrote C:\\TOLVAREK.DEF.\n"
          "Wrote C:\\TOLVAREK.DTE: the first report counts from 12-22-2026.\n"
          "The board's caller log goes in C:\\WORK\\CALLERS.LOG (C:\\WORK\\CALLERS.LOG); then "
          "run tolvarek in this folder.\n");
  // A path goes into the file as typed, here c:\work, while a default taken with Enter goes in as
  // it was offered, in capitals.
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"),
            "\"Harbour Lights, Portsmouth\"\r\n1\r\nC:\\BULLETIN\\CALLINFO\r\nc:\\work\r\n2\r\n");
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"12-22-2026\"\r\n");
  EXPECT_TRUE(messages.Lines.empty());
}

// The values the board has are offered, and Enter keeps them all: the settings stand as they
// stood, and so does the date.
TEST_F(SetupTest, EnterKeepsTheBoardAsItIs) {
  disk.AddFile("C:\\TOLVAREK.DEF", kSampleSettings);
  disk.AddFile("C:\\TOLVAREK.DTE", "\"03-01-1992\"\r\n");
  // With both folders there, no question about making one comes up, and five empty answers are
  // enough.
  disk.AddDirectory("C:\\BULLETIN");
  disk.AddDirectory("C:\\WORK");
  Type({"", "", "", "", ""});
  ASSERT_EQ(Setup(), 0) << terminal.Shown;
  // The prompt offers the values as the file holds them, 01 and not 1, but the name without its
  // quotes.
  EXPECT_NE(terminal.Shown.find("BoardName, the board's name in the bulletins [Harbour Lights, "
                                "Portsmouth]: \nNodeNumber, shown after it [01]: \n"),
            std::string::npos)
      << terminal.Shown;
  // Byte for byte the same, so the quotes around the name are back as well.
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"), kSampleSettings);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"03-01-1992\"\r\n");
  EXPECT_NE(terminal.Shown.find("Kept C:\\TOLVAREK.DTE and the day the next report counts from.\n"),
            std::string::npos);
}

// A sysop who ends the input (Ctrl-D), and a setup without a terminal or options, change nothing
// and wait for nothing.
TEST_F(SetupTest, NoAnswersChangeNothing) {
  disk.AddFile("C:\\TOLVAREK.DEF", kSampleSettings);
  // The fourth answer agrees to make C:\BULLETIN, and the input ends at the question for WorkDir.
  // The folder agreed to must still not be made.
  Type({"", "02", "c:\\bulletin\\callinfo", ""});
  EXPECT_EQ(Setup(), 2);
  EXPECT_EQ(messages.Lines,
            std::vector<std::string>{"setup ended with the input; nothing was changed"});
  ExpectUnchanged();

  // Messages pile up over calls, and the comparison below is with the whole list.
  messages.Lines.clear();
  Type({}, false);
  EXPECT_EQ(Setup(), 2);
  EXPECT_EQ(messages.Lines,
            std::vector<std::string>{
                "--setup asks for the settings on a terminal, and standard input or output is "
                "none; give them as options instead: --board-name NAME, and any of --node-number, "
                "--bulletin-base, --work-dir, --log-handling and --date (see --help)"});
  EXPECT_EQ(terminal.Shown, "");
  ExpectUnchanged();
}

// Options ask nothing, even on a terminal: the values given, the others as the board has them.
TEST_F(SetupTest, OptionsGiveValuesAndKeepTheRest) {
  disk.AddFile("C:\\TOLVAREK.DEF", kSampleSettings);
  disk.AddFile("C:\\TOLVAREK.DTE", "\"03-01-1992\"\r\n");
  // C:\WORK is left out on purpose: setup has to make it without asking.
  disk.AddDirectory("C:\\BULLETIN");
  SetupRequest request;
  // Values is indexed by the number of the SettingField; a slot not assigned means that the option
  // was not given.
  request.Values[static_cast<std::size_t>(SettingField::LogHandling)] = "2";
  request.Date = "01-05-2027";
  ASSERT_EQ(Setup(request), 0) << testing::PrintToString(messages.Lines);
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"),
            "\"Harbour Lights, Portsmouth\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n2\r\n");
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DTE"), "\"01-05-2027\"\r\n");
  // The question about making a folder holds a question mark, so finding none shows that it was
  // not asked.
  EXPECT_EQ(terminal.Shown.find("?"), std::string::npos) << terminal.Shown;
  EXPECT_NE(terminal.Shown.find("Made the folder C:\\WORK.\n"), std::string::npos);
}

// Settings whose text cannot be read are what setup mends: it says so, and offers a new board's
// values in their place.
TEST_F(SetupTest, SettingsThatCannotBeReadAreReplaced) {
  // The mark is a literal of its own because the C after it is a hex digit and would be read as
  // part of the escape \xbf.
  disk.AddFile("C:\\TOLVAREK.DEF",
               "\xef\xbb\xbf"
               "Caf\xe2\x82\xac\r\n01\r\nc:\\b\\c\r\nc:\\work\r\n0\r\n");
  SetupRequest request;
  // A new board has no default name, so this run would be refused without one.
  request.Values[static_cast<std::size_t>(SettingField::BoardName)] = "Caf\u00e9";
  ASSERT_EQ(Setup(request), 0) << testing::PrintToString(messages.Lines);
  EXPECT_EQ(messages.Lines, std::vector<std::string>{
                                "C:\\TOLVAREK.DEF: cannot read: line 1: U+20AC (\u20ac) is not "
                                "in code page 437; setup offers a new board's values in its "
                                "place"});
  // \x82 is the é of code page 437. Node number and paths are the defaults, not the 01, c:\b\c and
  // c:\work of the unreadable file.
  EXPECT_EQ(disk.Contents("C:\\TOLVAREK.DEF"),
            "Caf\x82\r\n1\r\nC:\\BULLETIN\\CALLINFO\r\nC:\\WORK\r\n0\r\n");
}

// Every value is checked before anything changes; each refusal is told, and none is written.
TEST_F(SetupTest, ARefusedOptionChangesNothing) {
  SetupRequest request;
  request.Values[static_cast<std::size_t>(SettingField::WorkDir)] = "c:\\wo+rk";
  request.Values[static_cast<std::size_t>(SettingField::LogHandling)] = "1";
  // Right in form, but February has no day 30.
  request.Date = "02-30-2027";
  EXPECT_EQ(Setup(request), 2);
  // One run tells all the faults, the settings in their order and then the date. NodeNumber and
  // BulletinBase fall back on defaults and raise none.
  EXPECT_EQ(
      messages.Lines,
      (std::vector<std::string>{
          "BoardName is needed for a new board: give it with --board-name",
          "WorkDir c:\\wo+rk: its part wo+rk holds +, a character DOS refuses in names, so DOS "
          "cannot see a folder wo+rk; give the folder a DOS name (tolvarek --check lists the "
          "names in the board's folder that DOS cannot see)",
          "LogHandling 1 is neither 0 nor 2: 0 moves CALLERS.LOG into CALLBACK.LOG after "
          "each run, 2 leaves it in place",
          "--date 02-30-2027 is no day of the calendar written MM-DD-YYYY, such as "
          "12-22-2026",
          "nothing was changed"}));
  ExpectUnchanged();

  // A value the board has is checked as a given one is.
  disk.AddFile("C:\\TOLVAREK.DEF", "Harbour\r\n01\r\nc:\\bulletins\\callinfo\r\nc:\\work\r\n0\r\n");
  messages.Lines.clear();
  // Clears the refused values, so that the base name in the file is the only fault left: bulletins
  // has nine letters, one more than DOS allows.
  request = {};
  request.Values[static_cast<std::size_t>(SettingField::NodeNumber)] = "02";
  EXPECT_EQ(Setup(request), 2);
  ASSERT_EQ(messages.Lines.size(), 2u);
  EXPECT_TRUE(messages.Lines[0].ends_with(" (the value it has; give another with --bulletin-base)"))
      << messages.Lines[0];
  ExpectUnchanged();
}

}  // namespace
}  // namespace tolvarek
