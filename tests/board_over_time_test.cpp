// The real program over a sequence of nights with --history and --json: the history's lines byte
// for byte, archiving and keeping the log; a line cut short by a power failure cut away; a history
// that is not ours left as it is; the summary read by Python's json; the outputs written after the
// board's files, in their order, each whatever became of the one before. Beside each run a twin
// board run without them: the console and every file of the board the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/on_the_day.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

const std::string kHeader =
    "date_read,date_stored,from,calls,uploads,downloads,comments,pages,bulletins_read,"
    "messages_written,messages_deleted,doors_used,local_logons,log_handling\r\n";
const std::string kDone = "; the board's own files are all done\n";

// A folder outside the board for what the options name, removed afterwards.
class OutsideFolder {
 public:
  OutsideFolder() : path_(MakeScratchDirectory("tolvarek-outside")) {}
  ~OutsideFolder() { fs::remove_all(path_); }
  OutsideFolder(const OutsideFolder&) = delete;
  OutsideFolder& operator=(const OutsideFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  fs::path path_;
};

// A night's run of the program on a board, its clock at noon of that day.
ChildResult RunOnNight(const ScratchBoard& board, const std::string& day,
                       const std::vector<std::string>& arguments = {}) {
  return RunChild(ProgramCommand(OnTheDay(day + " 12:00:00"), arguments), board.Path(), "",
                  kUnderToolEnvironment);
}

bool NightsCanBeFaked() {
  return ProgramTakesPreloads() && HaveProgram("faketime");
}
constexpr const char* kNoNights = "install faketime (and a dynamic build) to give each run its day";

// A period's caller log in the board's form: the period's header, then callers, the first few
// of them uploading a file.
std::string PeriodLog(const std::string& begins, int calls, int uploads) {
  std::string log = ">>> Wendmore BBS v2.10  Node 01  Period begins: " + begins + " <<<\r\n";
  for (int caller = 0; caller < calls; ++caller) {
    log += "------------------------------------------------------------\r\n";
    log += begins + " 20:1" + std::to_string(caller) + "  CALLER #" +
           std::to_string(2000 + caller) + ": ANN SMITH from Leeds  (2400 baud)\r\n";
    if (caller < uploads) log += "20:19  Uploaded NIGHT.ZIP (1000 bytes)\r\n";
    log += "20:20  Logoff, 1 minutes online\r\n";
  }
  return log;
}

void SetLogHandling(const ScratchBoard& board, int handling) {
  std::string settings = SampleBoardFile("tolvarek.def");
  settings.replace(settings.rfind("0\r\n"), 1, std::to_string(handling));
  board.Write("tolvarek.def", settings);
}

// Each night a period's log; archived, or added to the kept log.
TEST(BoardOverTime, EveryNightAddsItsLineToTheHistory) {
  if (!NightsCanBeFaked()) GTEST_SKIP() << kNoNights;
  struct Night {
    std::string day;
    std::string log;  // the period's lines, besides what the log held
  };
  const std::vector<Night> nights = {
      {"2026-12-22", ""},
      {"2026-12-29", PeriodLog("12-22-26", 3, 1)},
      {"2027-01-05", PeriodLog("12-29-26", 2, 0)},
  };
  struct Case {
    int logHandling;
    std::string history;
  };
  const Case cases[] = {
      {0, kHeader + "12-15-2026,12-22-2026,12-18-26,59,21,46,17,13,48,51,29,20,3,0\r\n"
                    "12-22-2026,12-29-2026,12-22-26,3,1,0,0,0,0,0,0,0,0,0\r\n"
                    "12-29-2026,01-05-2027,12-29-26,2,0,0,0,0,0,0,0,0,0,0\r\n"},
      // Keeping the log, the period runs from the stored date, whatever its lines say.
      {2, kHeader + "12-15-2026,12-22-2026,12-15-2026,59,21,46,17,13,48,51,29,20,3,2\r\n"
                    "12-22-2026,12-29-2026,12-22-2026,62,22,46,17,13,48,51,29,20,3,2\r\n"
                    "12-29-2026,01-05-2027,12-29-2026,64,22,46,17,13,48,51,29,20,3,2\r\n"},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    ScratchBoard twin;
    OutsideFolder outside;
    SetLogHandling(board, c.logHandling);
    SetLogHandling(twin, c.logHandling);
    for (const Night& night : nights) {
      for (const ScratchBoard* each : {&board, &twin}) {
        if (!night.log.empty())
          each->Write(
              "work/CALLERS.LOG",
              (c.logHandling == 2 ? each->Read("work/CALLERS.LOG") : std::string()) + night.log);
      }
      const ChildResult run = RunOnNight(
          board, night.day, {"--history", outside / "history.csv", "--json", outside / "s.json"});
      const ChildResult without = RunOnNight(twin, night.day);
      EXPECT_EQ(run.Status, 0) << night.day << run.Error;
      EXPECT_EQ(run.Error, "") << night.day;
      EXPECT_EQ(run.Output, without.Output) << night.day;
      EXPECT_EQ(FilesUnder(board.Path()), FilesUnder(twin.Path())) << night.day;
    }
    EXPECT_EQ(outside.Read("history.csv"), c.history) << c.logHandling;
  }
}

// A record cut short by a power failure, at every byte of it: cut away by the next run, which
// adds its own record once, whole.
TEST(BoardOverTime, ALineCutShortIsCutAwayBeforeTheNightsLine) {
  if (!NightsCanBeFaked()) GTEST_SKIP() << kNoNights;
  const std::string before = kHeader + "12-08-2026,12-15-2026,12-11-26,4,0,1,0,0,0,0,0,0,0,0\r\n";
  const std::string record = "12-15-2026,12-22-2026,12-18-26,59,21,46,17,13,48,51,29,20,3,0\r\n";
  for (std::size_t cut = 1; cut < record.size(); ++cut) {
    ScratchBoard board;
    OutsideFolder outside;
    outside.Write("history.csv", before + record.substr(0, cut));
    const ChildResult run = RunOnNight(board, "2026-12-22", {"--history", outside / "history.csv"});
    EXPECT_EQ(run.Status, 0) << cut << run.Error;
    EXPECT_TRUE(run.Error.starts_with("tolvarek: " + (outside / "history.csv") + ": its last "))
        << run.Error;
    EXPECT_NE(run.Error.find(" a line cut short (by a power failure or a failed run); "),
              std::string::npos)
        << run.Error;
    EXPECT_EQ(std::ranges::count(run.Error, '\n'), 1) << run.Error;
    EXPECT_EQ(outside.Read("history.csv"), before + record) << cut;
  }
}

// A history the program cannot read as its own is left as it is; the board's files are done,
// and so are the outputs after it, whose counts are the night's.
TEST(BoardOverTime, AHistoryNotOursIsLeftAsItIs) {
  const std::string record = "12-08-2026,12-15-2026,12-11-26,4,0,1,0,0,0,0,0,0,0,0\r\n";
  struct Case {
    std::string what;
    std::string history;
    std::string cause;
  };
  const Case cases[] = {
      {"another program's CSV", "date,calls\r\n12-15-2026,4\r\n",
       "its first line is not \"" + kHeader.substr(0, kHeader.size() - 2) +
           "\", the header of a history"},
      {"a line of the tail with a field too few", kHeader + record + "12-15-2026,4\r\n" + record,
       "the line at byte offset " + std::to_string(kHeader.size() + record.size()) +
           ": 2 fields, not 14"},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    ScratchBoard twin;
    OutsideFolder outside;
    outside.Write("history.csv", c.history);
    const ChildResult run =
        RunChild(ProgramCommand({}, {"--history", outside / "history.csv", "--json",
                                     outside / "s.json", "--html", outside / "page.html"}),
                 board.Path(), "", kUnderToolEnvironment);
    const ChildResult without = RunChild(ProgramCommand(), twin.Path(), "", kUnderToolEnvironment);
    EXPECT_EQ(run.Status, 75) << c.what;
    EXPECT_EQ(run.Error,
              "tolvarek: " + (outside / "history.csv") + ": cannot add to it: " + c.cause + kDone)
        << c.what;
    EXPECT_EQ(outside.Read("history.csv"), c.history) << c.what;
    EXPECT_EQ(run.Output, without.Output) << c.what;
    EXPECT_EQ(FilesUnder(board.Path()), FilesUnder(twin.Path())) << c.what;
    EXPECT_NE(outside.Read("s.json").find("\"calls\": 59,"), std::string::npos) << c.what;
    EXPECT_NE(outside.Read("page.html").find("Number of Calls"), std::string::npos) << c.what;
    EXPECT_EQ(outside.Read("page.html").find("<figure"), std::string::npos) << c.what;
  }
}

// Each output after the board's files is tried whatever became of the one before; each failure
// is a line, in the outputs' order, and the first failure's number the run's status.
TEST(BoardOverTime, EachOutputIsTriedInTurn) {
  struct Case {
    std::string history, summary, page;  // in the outside folder
    int status;
    std::vector<std::string> failed;  // the outputs whose line standard error holds, in order
  };
  const Case cases[] = {
      {"history.csv", "missing/s.json", "page.html", 76, {"missing/s.json"}},
      {"foreign.csv", "missing/s.json", "page.html", 75, {"foreign.csv", "missing/s.json"}},
      {"history.csv", "s.json", "folder", 75, {"folder"}},
      {"missing/h.csv", "s.json", "folder", 76, {"missing/h.csv", "folder"}},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    ScratchBoard twin;
    OutsideFolder outside;
    fs::create_directory(fs::path(outside / "folder"));
    outside.Write("foreign.csv", "date,calls\r\n");
    const ChildResult run =
        RunChild(ProgramCommand({}, {"--html", outside / c.page, "--json", outside / c.summary,
                                     "--history", outside / c.history}),
                 board.Path(), "", kUnderToolEnvironment);
    const ChildResult without = RunChild(ProgramCommand(), twin.Path(), "", kUnderToolEnvironment);
    EXPECT_EQ(run.Status, c.status) << c.history << c.summary << c.page;
    EXPECT_EQ(run.Output, without.Output);
    EXPECT_EQ(FilesUnder(board.Path()), FilesUnder(twin.Path()));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = run.Error.find('\n', at)) != std::string::npos;
         at = end + 1)
      lines.push_back(run.Error.substr(at, end + 1 - at));
    ASSERT_EQ(lines.size(), c.failed.size()) << run.Error;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with("tolvarek: " + (outside / c.failed[i]) + ": cannot "))
          << lines[i];
      EXPECT_TRUE(lines[i].ends_with(kDone)) << lines[i];
    }
    for (const std::string& written : {c.history, c.summary, c.page}) {
      const bool failed = std::ranges::find(c.failed, written) != c.failed.end();
      if (failed || written == "foreign.csv") continue;
      EXPECT_NE(outside.Read(written), "<missing>") << written;
    }
  }
}

// The summary as Python's json reads it, against the counts the plain bulletin shows, with a board
// name that holds what JSON must escape and letters of code page 437.
TEST(BoardOverTime, TheSummaryAsAJsonParserReadsIt) {
  if (!HaveProgram("python3")) GTEST_SKIP() << "needs Python: install python3";
  ScratchBoard board;
  OutsideFolder outside;
  board.Write("tolvarek.def",
              "Caf\x82 \"Ace\" C:\\BBS\x01\x1b\x7f M\x94we \xe1\r\n07\r\nc:\\bulletin\\callinfo\r\n"
              "c:\\work\r\n0\r\n");
  const ChildResult run = RunChild(ProgramCommand({}, {"--json", outside / "s.json"}), board.Path(),
                                   "", kUnderToolEnvironment);
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::string reader =
      "import json, sys\n"
      "s = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "print(ascii(s['board_name']), s['node'], s['from'], s['date_stored'], s['log_handling'])\n"
      "print(*(f'{k}={v}' for k, v in s['counts'].items()))\n"
      "print(*s['files_written'])\n";
  const ChildResult read = RunChild({"python3", "-c", reader, outside / "s.json"}, "/");
  ASSERT_EQ(read.Status, 0) << read.Error;
  const std::string plain = board.Read("bulletin/CALLINFO.BBS");
  std::smatch period;
  ASSERT_TRUE(std::regex_search(plain, period, std::regex("From (\\S+) to (\\S+)\r\n")));
  const auto shown = [&](const std::string& pattern) {
    std::smatch count;
    EXPECT_TRUE(std::regex_search(plain, count, std::regex(pattern))) << pattern;
    return count[1].str();
  };
  EXPECT_EQ(
      read.Output,
      "'Caf\\xe9 \"Ace\" C:\\\\BBS\\x01\\x1b\\x7f M\\xf6we \\xdf' 07 " + period[1].str() + " " +
          period[2].str() + " 0\n" + "calls=" + shown("Calls: +(\\d+)") +
          " uploads=" + shown("Uploads: +(\\d+)") + " downloads=" + shown("Downloads: +(\\d+)") +
          " comments=" + shown("left (\\d+) comments") + " pages=" + shown("paged (\\d+) times") +
          " bulletins_read=" + shown("read (\\d+) times") + " messages_written=" +
          shown("Written: +(\\d+)") + " messages_deleted=" + shown("Deleted: +(\\d+)") +
          " doors_used=20 local_logons=" + shown("performed (\\d+) local") + "\n" +
          "C:\\BULLETIN\\CALLINFO.CLR C:\\BULLETIN\\CALLINFO.BBS C:\\WORK\\CALLBACK.LOG "
          "C:\\TOLVAREK.DTE\n");
}

}  // namespace
}  // namespace tolvarek
