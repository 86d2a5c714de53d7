// The program run as a sysop runs it, in a copy of the sample board, with settings and caller
// logs that a careless or hostile hand wrote: names above the root, host paths, control codes,
// names beyond 129 characters, an escape sequence, texts beyond the longest text. Each run must
// end with the message and the exit status its error calls for, and touch nothing it should not:
// not the board's files, not a byte outside the board.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/screens.h"
#include "support/child_process.h"
#include "support/pseudo_terminal.h"
#include "support/scratch_board.h"
#include "textio/text.h"

extern char** environ;

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBadName = "** ERROR - File name bad.  Check with INSTALL.EXE\r\n";
constexpr std::string_view kNotFound =
    "** ERROR - File or path not found.\r\n"
    "Run INSTALL again and include the correct path and files.\r\n";
constexpr std::string_view kSampleBulletinBase = "c:\\bulletin\\callinfo";
// What the fit test leaves of the row after "Optimizing ".
constexpr std::size_t kRoomAfterOptimizing = 69;
constexpr std::size_t kLineWidth = 80;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the program in a directory, standard input from /dev/null and standard output to a
// descriptor; returns its exit status.
int RunProgram(const fs::path& directory, int output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<std::string> command = ProgramCommand();
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("the program does not start");
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("the program is lost");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the start screen writes on a redirected console for a caller log path. A path that does
// not fit after "Optimizing " starts a line of its own; the stream is never broken, so a path
// beyond 80 characters leaves no room even for the empty text after it, which ends the line first.
std::string StartScreen(std::string_view logPath) {
  const std::string_view lineEndBefore = logPath.size() > kRoomAfterOptimizing ? "\r\n" : "";
  const std::string_view lineEndAfter = logPath.size() > kLineWidth ? "\r\n" : "";
  return std::string(kBanner) + "\r\n\r\nOptimizing " + std::string(lineEndBefore) +
         std::string(logPath) + std::string(lineEndAfter) + "\r\n\r\nPlease wait ...\r\n";
}

std::string Settings(std::string_view bulletinBase, std::string_view workDir) {
  return "\"Harbour Lights, Portsmouth\"\r\n01\r\n" + std::string(bulletinBase) + "\r\n" +
         std::string(workDir) + "\r\n0\r\n";
}

// n directory names of eight letters, each after a backslash.
std::string Directories(int n) {
  std::string path;
  for (int i = 0; i < n; ++i) path += "\\abcdefgh";
  return path;
}

// A scratch copy of the sample board, and beside it a directory outside the board that holds a
// caller log of its own and a bulletin directory, so that a run that reached out would be seen.
class HostileSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // In /tmp, not in TMPDIR: the settings name the folder outside the board by its host path,
    // which has to stay a short DOS name (no part with more than eight characters before a dot,
    // "tolvarek-release.x3Fq9a"; no line of the console broken by its length), as a TMPDIR may not.
    std::string pattern = "/tmp/tolvarek-hostile-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    root_ = pattern;
    board_ = root_ / "board";
    outside_ = root_ / "outside";
    fs::copy(fs::path(TOLVAREK_SOURCE_DIR) / "examples" / "board", board_,
             fs::copy_options::recursive);
    fs::create_directories(outside_ / "bull");
    fs::copy_file(board_ / "work" / "CALLERS.LOG", outside_ / "CALLERS.LOG");
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteSettings(std::string_view settings) { WriteFile(board_ / "tolvarek.def", settings); }

  // Runs the program on the board with a redirected console; returns its exit status and keeps
  // what it printed in output_.
  int Run() {
    const fs::path console = root_ / "console.txt";
    const int output = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) throw std::runtime_error("no console file");
    const int status = RunProgram(board_, output);
    close(output);
    output_ = ReadFile(console);
    return status;
  }

  // The board's files and the files outside it, to compare before and after a run.
  std::pair<DirectoryFiles, DirectoryFiles> Files() const {
    return {FilesUnder(board_), FilesUnder(outside_)};
  }
  // What a run that ends early leaves: the files as they were, and, where its work folder is the
  // board's own, the empty lock file that it takes before anything else.
  static std::pair<DirectoryFiles, DirectoryFiles> AfterAnEarlyEnd(
      std::pair<DirectoryFiles, DirectoryFiles> before, bool lockedTheWorkFolder) {
    if (lockedTheWorkFolder) before.first["work/TOLVAREK.LCK"] = "";
    return before;
  }

  fs::path root_;
  fs::path board_;
  fs::path outside_;
  std::string output_;
};

TEST_F(HostileSettingsTest, ABadNameEndsTheRunWithItsMessageAndTouchesNothing) {
  const std::string longWorkDir = "c:" + Directories(12) + "\\abcdefg";
  const struct {
    std::string what;
    std::string settings;
    std::string outputEnd;
    bool locked;  // the work folder is the board's own
  } cases[] = {
      {"work directory above the root", Settings(kSampleBulletinBase, "c:\\..\\x"),
       StartScreen("C:\\..\\X\\CALLERS.LOG") + std::string(kBadName), false},
      {"work directory climbing back", Settings(kSampleBulletinBase, "c:\\work\\..\\..\\work"),
       StartScreen("C:\\WORK\\..\\..\\WORK\\CALLERS.LOG") + std::string(kBadName), false},
      {"control code in the work directory", Settings(kSampleBulletinBase, "c:\\wo\x01rk"),
       StartScreen("C:\\WO\x01RK\\CALLERS.LOG") + std::string(kBadName), false},
      {"caller log path of 130 characters", Settings(kSampleBulletinBase, longWorkDir),
       StartScreen(UpperCase(longWorkDir) + "\\CALLERS.LOG") + std::string(kBadName), false},
      {"bulletins above the root", Settings("c:\\..\\x", "c:\\work"),
       "\r\nSaving - C:\\..\\X.CLR - " + std::string(kBadName), true},
      {"control code in the bulletin name", Settings("c:\\bull\\in\tfo", "c:\\work"),
       "\r\nSaving - C:\\BULL\\IN\tFO.CLR - " + std::string(kBadName), true},
      {"bulletin name of 141 characters", Settings("c:\\bulletin" + Directories(14), "c:\\work"),
       "\r\nSaving - \r\nC:\\BULLETIN" + UpperCase(Directories(14)) + ".CLR\r\n - " +
           std::string(kBadName),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings);
    const auto before = Files();
    EXPECT_EQ(Run(), 64);
    EXPECT_TRUE(output_.ends_with(c.outputEnd)) << output_;
    EXPECT_EQ(Files(), AfterAnEarlyEnd(before, c.locked));
  }
}

TEST_F(HostileSettingsTest, HostPathsAreNamesOnDriveCInsideTheBoard) {
  const std::string outside = outside_.string();
  const std::string outsideUpper = UpperCase(outside);
  const struct {
    std::string what;
    std::string settings;
    std::string outputEnd;
    bool locked;  // the work folder is the board's own
  } cases[] = {
      {"work directory outside the board", Settings(kSampleBulletinBase, outside),
       StartScreen(outsideUpper + "\\CALLERS.LOG") + "\r\nERROR **  CALLERS.LOG missing in path " +
           outsideUpper + "\r\nPlease check with INSTALL or your Wendmore Work Directory.\r\n",
       false},
      {"work directory /etc/passwd", Settings(kSampleBulletinBase, "/etc/passwd"),
       StartScreen("/ETC/PASSWD\\CALLERS.LOG") +
           "\r\nERROR **  CALLERS.LOG missing in path /ETC/PASSWD\r\n"
           "Please check with INSTALL or your Wendmore Work Directory.\r\n",
       false},
      {"bulletins outside the board", Settings(outside + "/bull/info", "c:\\work"),
       std::string(kNotFound), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings);
    const auto before = Files();
    EXPECT_EQ(Run(), 76);
    EXPECT_TRUE(output_.ends_with(c.outputEnd)) << output_;
    EXPECT_EQ(Files(), AfterAnEarlyEnd(before, c.locked));
  }
}

// The archive's name is one character longer than the caller log's: a log path of exactly 129
// characters is read, and its archive is refused after both bulletins are written.
TEST_F(HostileSettingsTest, AnArchiveNameBeyondTheLimitKeepsTheLogAndTheDate) {
  const std::string workDir = "c:" + Directories(12) + "\\abcdef";
  ASSERT_EQ(workDir.size() + std::string_view("\\CALLERS.LOG").size(), 129u);
  fs::path deep = board_;
  for (int i = 0; i < 12; ++i) deep /= "abcdefgh";
  deep /= "abcdef";
  fs::create_directories(deep);
  fs::rename(board_ / "work" / "CALLERS.LOG", deep / "CALLERS.LOG");
  WriteSettings(Settings(kSampleBulletinBase, workDir));
  const std::string log = ReadFile(deep / "CALLERS.LOG");
  const std::string date = ReadFile(board_ / "tolvarek.dte");

  EXPECT_EQ(Run(), 64);
  EXPECT_TRUE(
      output_.ends_with("Moving CALLERS.LOG into CALLBACK.LOG File -\r\n" + std::string(kBadName)))
      << output_;
  EXPECT_EQ(ReadFile(deep / "CALLERS.LOG"), log);
  EXPECT_FALSE(fs::exists(deep / "CALLBACK.LOG"));
  EXPECT_EQ(ReadFile(board_ / "tolvarek.dte"), date);
  EXPECT_TRUE(fs::exists(board_ / "bulletin" / "CALLINFO.CLR"));
  EXPECT_TRUE(fs::exists(board_ / "bulletin" / "CALLINFO.BBS"));
}

TEST_F(HostileSettingsTest, TextsBeyondTheLongestTextAreIllegalFunctionCalls) {
  const std::string hugeLine(100'000, 'x');
  const struct {
    std::string what;
    std::string settings;
    std::string logLine;  // appended to the sample log
    std::string outputStart;
    int line;
    bool locked;  // the settings were read, and the work folder is the board's own
  } cases[] = {
      {"settings of one huge line", hugeLine, "", "", 441, false},
      {"settings of one huge quoted field", "\"" + hugeLine + "\"\r\n", "", "", 441, false},
      {"caller log line of 40,000 characters", Settings(kSampleBulletinBase, "c:\\work"),
       "Caller " + std::string(40'000, 'y') + "\r\n", StartScreen("C:\\WORK\\CALLERS.LOG"), 0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.settings);
    const fs::path log = board_ / "work" / "CALLERS.LOG";
    WriteFile(log, ReadFile(fs::path(TOLVAREK_SOURCE_DIR) / "examples" / "board" / "work" /
                            "CALLERS.LOG") +
                       c.logLine);
    const auto before = Files();
    EXPECT_EQ(Run(), 5);
    const std::string report = c.outputStart + "\r\nIllegal function call in line " +
                               std::to_string(c.line) + " of module TOLVAREK at address ";
    ASSERT_TRUE(output_.starts_with(report)) << output_;
    EXPECT_TRUE(
        std::regex_match(output_.substr(report.size()), std::regex("[0-9A-F]{4}:[0-9A-F]{4}\r\n")))
        << output_;
    EXPECT_EQ(Files(), AfterAnEarlyEnd(before, c.locked));
  }
}

TEST_F(HostileSettingsTest, AnEscapeSequenceInTheWorkDirectoryIsShownNeverRun) {
  WriteSettings(Settings(kSampleBulletinBase, "c:\\work\x1b[2J\x1b[31m"));
  const auto before = Files();

  // On a redirected console the text is a byte stream: the escape goes out as it stands.
  EXPECT_EQ(Run(), 64);
  EXPECT_EQ(output_, StartScreen("C:\\WORK\x1b[2J\x1b[31M\\CALLERS.LOG") + std::string(kBadName));

  // On a terminal every cell is drawn as its glyph, ESC as a left arrow: no byte of the text
  // reaches the terminal as a control code.
  PseudoTerminal terminal(25, 80);
  TerminalRecorder recorder(terminal);
  EXPECT_EQ(RunProgram(board_, terminal.TerminalSide()), 64);
  const std::string shown = recorder.TakeOutput();
  EXPECT_NE(shown.find("C:\\WORK\xe2\x86\x90[2J\xe2\x86\x90[31M\\CALLERS.LOG"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("\x1b[2J"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\x1b[31"), std::string::npos) << shown;
  EXPECT_NE(shown.find("** ERROR - File name bad."), std::string::npos) << shown;
  EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace tolvarek
