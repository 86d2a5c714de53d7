// The real program with --html on copies of the sample board: the page beside everything else,
// which stays byte for byte as a run without it leaves it; a page that is a file of the board;
// a board name with markup in it; a page that cannot be written; a page replaced as the
// bulletins are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/on_the_day.h"
#include "support/sample_console.h"
#include "support/scratch_board.h"
#include "support/scratch_directory.h"

namespace tolvarek {
namespace {

namespace fs = std::filesystem;

// Both runs of a comparison are given this one moment through OnTheDay; on the real clock, a
// midnight between them could make dated output differ.
const std::string kToday = "2026-12-22 12:00:00";
const std::string kDone = "; the board's own files are all done\n";

// A folder for the page outside the board, removed afterwards.
class WebFolder {
 public:
  WebFolder() : path_(MakeScratchDirectory("tolvarek-www")) {}
  ~WebFolder() { fs::remove_all(path_); }
  // A copy would hold the same path, and the first of the two to be destroyed would remove the
  // folder under the other.
  WebFolder(const WebFolder&) = delete;
  WebFolder& operator=(const WebFolder&) = delete;

  // Gives a string, not a path, so that the result fits straight into an argument list or a
  // message; a slash at the end of the name is kept, which the "folder/" case below relies on.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// No day is set here, unlike the runs that go through OnTheDay, so callers must not compare text
// that depends on the date. A relative page name in the arguments counts from the board's folder.
ChildResult RunOn(const ScratchBoard& board, const std::vector<std::string>& arguments) {
  return RunChild(ProgramCommand({}, arguments), board.Path(), "", kUnderToolEnvironment);
}

// The mask drops the file type and keeps the permission bits. The text is decimal, so mode 0640
// reads "416" and has to be compared with std::to_string(0640), not with "640". A link is followed
// to its target.
std::string ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return std::to_string(status.st_mode & 07777);
}

TEST(WebPageProgram, EverythingElseByteForByteAsWithout) {
  if (!HaveProgram("faketime")) GTEST_SKIP() << "install faketime to give both runs one day";
  ScratchBoard without;
  ScratchBoard with;
  WebFolder web;
  const ChildResult plain =
      RunChild(ProgramCommand(OnTheDay(kToday)), without.Path(), "", kUnderToolEnvironment);
  const ChildResult paged =
      RunChild(ProgramCommand(OnTheDay(kToday), {"--html", web / "callers.html"}), with.Path(), "",
               kUnderToolEnvironment);
  EXPECT_EQ(plain.Status, 0) << plain.Error;
  EXPECT_EQ(paged.Status, 0) << paged.Error;
  EXPECT_EQ(paged.Output, plain.Output);
  EXPECT_EQ(paged.Error, plain.Error);
  // Names and contents are both compared. This works only because the page lies in the web folder;
  // inside the board it would be an extra file of one side.
  EXPECT_EQ(FilesUnder(with.Path()), FilesUnder(without.Path()));
  const DirectoryFiles pages = FilesUnder(web.Path());
  // Must stop the test on failure, since the next lines dereference begin().
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages.begin()->first, "callers.html");
  // A search backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(pages.begin()->second.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(pages.begin()->second.find("Harbour Lights, Portsmouth Node 01"), std::string::npos);
}

// With a history the page is the same page with the chart's style and the chart added, below the
// screen; without one it holds no chart.
TEST(WebPageProgram, AHistoryAddsItsChartAndNothingElse) {
  if (!HaveProgram("faketime")) GTEST_SKIP() << "install faketime to give both runs one day";
  ScratchBoard without;
  ScratchBoard with;
  WebFolder web;
  RunChild(ProgramCommand(OnTheDay(kToday), {"--html", web / "plain.html"}), without.Path(), "",
           kUnderToolEnvironment);
  RunChild(ProgramCommand(OnTheDay(kToday),
                          {"--history", web / "history.csv", "--html", web / "charted.html"}),
           with.Path(), "", kUnderToolEnvironment);
  DirectoryFiles pages = FilesUnder(web.Path());
  // A page that was not written reads as empty here, and the checks below then fail.
  const std::string plain = pages["plain.html"];
  std::string charted = pages["charted.html"];
  EXPECT_EQ(plain.find("<figure"), std::string::npos);
  // The cut runs from the chart's first rule to the end of the style sheet, and from the figure to
  // the end of the body. The test therefore also requires the chart's style and the chart to come
  // last in their parts of the page.
  const std::size_t style = charted.find(".history{"), styleEnd = charted.find("</style>");
  const std::size_t figure = charted.find("<figure class=\"history"),
                    figureEnd = charted.find("</body>");
  // A start marker that is not found gives npos, the largest value, which is less than nothing, so
  // the test stops before erase is called with it.
  ASSERT_LT(style, styleEnd);
  ASSERT_LT(figure, figureEnd);
  // The figure goes first because it stands later in the page: erasing the style first would move
  // the figure forward and make its offset wrong.
  charted.erase(figure, figureEnd - figure).erase(style, styleEnd - style);
  EXPECT_EQ(charted, plain);
}

TEST(WebPageProgram, APageThatIsAFileOfTheBoardIsAUsageError) {
  struct Case {
    std::string page;  // from the board's folder
    // As the message names it: the settings files by bare name, the others by their DOS path.
    std::string boardFile;
    std::string joined;
  };
  const std::string sameFile = "the same file";
  const std::string otherCase = "the same name in another case";
  const Case cases[] = {
      {"tolvarek.def", "tolvarek.def", sameFile},
      {"TOLVAREK.DTE", "tolvarek.dte", otherCase},  // no such host file, but the board finds it
      {"work/callers.log", "C:\\WORK\\CALLERS.LOG", otherCase},
      {"work/../work/CALLBACK.LOG", "C:\\WORK\\CALLBACK.LOG", sameFile},
      {"bulletin/CALLINFO.CLR", "C:\\BULLETIN\\CALLINFO.CLR", sameFile},
      {"bulletin/callinfo.bbs", "C:\\BULLETIN\\CALLINFO.BBS", otherCase},
      {"web/settings.html", "tolvarek.def", "one is a second name (a hard link) of the other"},
      {"web/log.html", "C:\\WORK\\CALLERS.LOG", "a symbolic link leads from one to the other"},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    fs::create_directory(board.Path() / "web");
    fs::create_hard_link(board.Path() / "tolvarek.def", board.Path() / "web/settings.html");
    // The target counts from the link's own folder, web, hence the "../".
    fs::create_symlink("../work/CALLERS.LOG", board.Path() / "web/log.html");
    // Taken after the links are made, so that they belong to the expected state.
    const DirectoryFiles before = FilesUnder(board.Path());
    const ChildResult run = RunOn(board, {"--html", c.page});
    EXPECT_EQ(run.Status, 2) << c.page;
    EXPECT_EQ(run.Output, "") << c.page;
    // Normalising works on the text alone: "work/../work/CALLBACK.LOG" becomes
    // "work/CALLBACK.LOG", while web/log.html keeps its own name and is not resolved to the log.
    const std::string page = fs::path(board.Path() / c.page).lexically_normal().string();
    EXPECT_EQ(run.Error, "tolvarek: --html " + page + ": that is the board's own " + c.boardFile +
                             " (" + c.joined +
                             "); the web page needs a file of its own, outside the board\n");
    EXPECT_EQ(FilesUnder(board.Path()), before) << c.page;
  }
}

TEST(WebPageProgram, ABadCommandLineTouchesNothing) {
  // An option without its value, and the same option given twice. The first element spells out its
  // type because a nested brace list alone gives the loop nothing to deduce it from.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--html"}, {"--html", "a.html", "--html", "b.html"}}) {
    ScratchBoard board;
    const ChildResult run = RunOn(board, arguments);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Output, "");
    EXPECT_TRUE(run.Error.starts_with("tolvarek: --html ")) << run.Error;
    // Compared with the sample itself, so a stray a.html or b.html in the board's folder would
    // show too.
    EXPECT_EQ(FilesUnder(board.Path()),
              FilesUnder(fs::path(TOLVAREK_SOURCE_DIR) / "examples/board"));
  }
}

// From the settings, the board's name; from the log, the first date of the period.
TEST(WebPageProgram, MarkupInTheBoardNameAndTheLogIsEscaped) {
  ScratchBoard board;
  WebFolder web;
  board.Write("tolvarek.def",
              "Tom & Jerry's <BBS> \"Best\"\r\n01\r\nc:\\bulletin\\callinfo\r\nc:\\work\r\n0\r\n");
  // Three marks and 45 blanks put the text at column 49, where the date is read; `<b>&"x</` is
  // exactly eight characters long, so it appears whole after "From".
  board.Write("work/CALLERS.LOG",
              SampleBoardFile("work/CALLERS.LOG") + ">>>" + std::string(45, ' ') + "<b>&\"x</\r\n");
  const ChildResult run = RunOn(board, {"--html", web / "callers.html"});
  ASSERT_EQ(run.Status, 0) << run.Error;
  const std::string page = FilesUnder(web.Path())["callers.html"];
  // The apostrophe stays as it is; the ampersand, angle brackets and double quotes are replaced.
  const std::string escaped = "Tom &amp; Jerry's &lt;BBS&gt; &quot;Best&quot; Node 01";
  EXPECT_NE(page.find("<title>Caller Information for " + escaped + "</title>"), std::string::npos);
  EXPECT_NE(page.find("Caller Information for " + escaped + "</span>"), std::string::npos);
  EXPECT_NE(page.find(" From &lt;b&gt;&amp;&quot;x&lt;/ to "), std::string::npos);
  EXPECT_EQ(page.find("<BBS>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // The blank after the ampersand matters: "Tom &amp; " does not match, only the raw name does.
  EXPECT_EQ(page.find("Tom & "), std::string::npos);
}

TEST(WebPageProgram, APageThatCannotBeWrittenLeavesTheBoardDone) {
  struct Case {
    std::string page;  // in the web folder
    int status;
    std::string cause;
  };
  // A missing parent folder ends with 76, a target that exists but cannot be replaced with 75.
  const Case cases[] = {
      {"missing/callers.html", 76, "No such file or directory"},
      {"folder", 75, "Is a directory"},
      {"folder/", 75, "Is a directory"},
      {"read-only.html", 75, "the file has no write permission (read-only)"},
  };
  for (const Case& c : cases) {
    ScratchBoard board;
    WebFolder web;
    fs::create_directory(web.Path() / "folder");
    // Write takes names relative to the board, so this climbs out and into the web folder; both
    // scratch directories must share one parent.
    board.Write("../" + web.Path().filename().string() + "/read-only.html", "old");
    fs::permissions(web / "read-only.html", fs::perms::owner_read);
    const ChildResult run = RunOn(board, {"--html", web / c.page});
    EXPECT_EQ(run.Status, c.status) << c.page;
    // Named from the root of the host: a folder as itself, with no separator after it.
    const std::string shown = fs::path(web / c.page).lexically_normal().string();
    // Normalising keeps a final slash, so "folder/" loses it here and both folder cases expect the
    // same message.
    const std::string folderShown =
        shown.ends_with('/') ? shown.substr(0, shown.size() - 1) : shown;
    EXPECT_EQ(run.Error, "tolvarek: " + folderShown + ": cannot write: " + c.cause + kDone);
    // The console shows a normal completed run; the failure appears only on the error stream and
    // in the status.
    EXPECT_EQ(run.Output, StreamText(CompletedRunLines(kSampleLogLines, kSampleSummary)));
    // The log being gone and the bulletin being there show that the board's work was finished
    // despite the page.
    EXPECT_FALSE(board.Exists("work/CALLERS.LOG")) << c.page;
    EXPECT_TRUE(board.Exists("bulletin/CALLINFO.CLR")) << c.page;
    // The missing folder is not created, the old page keeps its text and no scratch file remains.
    EXPECT_EQ(FilesUnder(web.Path()),
              (DirectoryFiles{{"folder", "<directory>"}, {"read-only.html", "old"}}))
        << c.page;
  }
}

TEST(WebPageProgram, ReplacedAsTheBulletinsAre) {
  ScratchBoard board;
  WebFolder web;
  board.Write("../" + web.Path().filename().string() + "/callers.html", "last night's page");
  // Mode 0640 differs from the 0644 a new file gets under the common umask of 022, so the check at
  // the end shows that the old page's mode was carried over.
  fs::permissions(web / "callers.html",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The scratch name is the page's own with a dot before it and ".tolvarek" after it, in the same
  // folder.
  board.Write("../" + web.Path().filename().string() + "/.callers.html.tolvarek", "left over");
  const ChildResult run = RunOn(board, {"--html", web / "callers.html"});
  EXPECT_EQ(run.Status, 0) << run.Error;
  // The notice goes to the error stream although the run succeeds with status 0.
  EXPECT_EQ(run.Error, "tolvarek: " + (web / ".callers.html.tolvarek") +
                           ": something was left at this scratch name of the program; it was "
                           "removed (as a name: a link there goes, not the file it points to)\n");
  const DirectoryFiles pages = FilesUnder(web.Path());
  ASSERT_EQ(pages.size(), 1u) << "no scratch file is left";
  EXPECT_TRUE(pages.at("callers.html").starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(ModeOf(web / "callers.html"), std::to_string(0640));
}

// A page that is a symbolic link stays one: written through it, a missing target created.
TEST(WebPageProgram, ALinkedPageIsWrittenThroughItsLink) {
  ScratchBoard board;
  WebFolder web;
  fs::create_directory(web.Path() / "site");
  // The link dangles at this point: site exists, but index.html does not.
  fs::create_symlink("site/index.html", web.Path() / "callers.html");
  const ChildResult run = RunOn(board, {"--html", web / "callers.html"});
  EXPECT_EQ(run.Status, 0) << run.Error;
  // is_symlink looks at the name itself; a page renamed over the link would have left a regular
  // file here.
  EXPECT_TRUE(fs::is_symlink(web.Path() / "callers.html"));
  EXPECT_TRUE(FilesUnder(web.Path())["site/index.html"].starts_with("<!DOCTYPE html>"));
  EXPECT_EQ(FilesUnder(web.Path()).size(), 3u);  // the link, the folder and the page
}

}  // namespace
}  // namespace tolvarek
