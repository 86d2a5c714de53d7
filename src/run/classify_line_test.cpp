/*
 * Checks the keyword counts and the period date of LineClassifier in two ways: against results
 * written out by hand, and against ClassifiedByTheRule, which searches for one keyword at a time.
 * Lines go singly through ClassifyLine or in batches of views through ClassifyBufferedLines, and
 * both add to a CallTally owned by the test, so results build up over calls. CountsOf and the ==
 * below reduce a tally to its ten counters, while FromDate is compared separately. MixedLines
 * makes the generated input, and the tests that loop over HostCpuFeatureLevels repeat their work
 * with a classifier built for each level.
 */
#include "run/classify_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/vector/cpu_features.h"
#include "support/cpu_level_name.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

// A new classifier works through the lines in order into one tally, so later lines meet what
// earlier ones left there. fromDate is put in beforehand, which lets a test tell a date that was
// overwritten from one that was left alone.
CallTally Classified(std::initializer_list<std::string_view> lines, std::string fromDate = "") {
  auto classifier = std::make_unique<LineClassifier>();
  CallTally tally;
  tally.FromDate = std::move(fromDate);
  for (std::string_view line : lines) classifier->ClassifyLine(line, tally);
  return tally;
}

// The tables below fill this by position, so the order of the members must match CountsOf and the
// expected rows. In the row for "MSG #198 deleted" the ones in seventh and eighth place are
// written and deleted.
struct Counts {
  std::int64_t calls, uploads, downloads, comments, pages, bulletins, written, deleted, doors,
      local;
};

Counts CountsOf(const CallTally& t) {
  return {t.Calls,         t.Uploads,         t.Downloads,       t.Comments,  t.Pages,
          t.BulletinsRead, t.MessagesWritten, t.MessagesDeleted, t.DoorsUsed, t.LocalLogons};
}

bool operator==(const Counts& a, const Counts& b) {
  return a.calls == b.calls && a.uploads == b.uploads && a.downloads == b.downloads &&
         a.comments == b.comments && a.pages == b.pages && a.bulletins == b.bulletins &&
         a.written == b.written && a.deleted == b.deleted && a.doors == b.doors &&
         a.local == b.local;
}

TEST(ClassifyLine, CountsEachKeywordOncePerLine) {
  struct Case {
    std::string_view line;
    Counts counts;
  };
  // Keywords match as plain substrings in either case, so CALLERS counts as CALLER and Msgs as
  // MSG, while a second space inside LOCAL LOG ON spoils the match. Several keywords may count on
  // one line, but a repeated one adds 1. Some literals are split after a hex escape because the
  // escape would otherwise swallow letters that are hex digits too, such as the "ca" of "caller"
  // after \x84.
  const Case cases[] = {
      {"18:02 Caller #12: JOHN", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"cAlLeR", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"CALLERS online", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"caller CALLER caller", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"CALLE R", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Uploaded PKZ204G.EXE", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"downloaded TELIX.ZIP", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"Comments to sysop", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"CHATTED with sysop", {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"read bulletins 1-4", {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"Msgs scanned", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"MSG #198 deleted", {0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
      {"Door LORD.BAT executed", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"Local Log On by sysop", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"LOCAL  LOG ON", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"LOCAL LOG  ON", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Caller downloaded a file", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"\x84"
       "caller \x8e"
       "CHAT",
       {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"C\x01"
       "ALLER C\0ALLER",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Keywords at the very end of long lines, past the first scan windows.
      {"......................................................caller",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"..........................................................local log on",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"...............................................msg", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  // Each row gets a classifier and a tally of its own, so a wrong count can't spill into the next
  // row.
  for (const Case& c : cases) EXPECT_TRUE(CountsOf(Classified({c.line})) == c.counts) << c.line;
}

TEST(ClassifyLine, PeriodLinesGiveTheirColumns49To56) {
  const std::string head = ">>> Wendmore BBS v2.10  Node 01  Period begins: ";
  // Columns count from 1, so 48 characters of heading put the appended text at column 49. The
  // expected dates rest on this length, and a changed heading stops the test here.
  ASSERT_EQ(head.size(), 48u);
  struct Case {
    std::string line;
    std::string fromDate;
  };
  // At most eight characters are taken, and a shorter rest is taken as it is: a line of 52
  // characters has columns 49 to 52 left, which gives "12-0". A period line that ends before
  // column 49 still sets the date, to an empty text. In the last row the marker comes after the
  // date, so >>> may stand anywhere in the line.
  const Case cases[] = {
      {head + "12-01-92 <<< tail", "12-01-92"},             // 60 characters or so
      {head + "Dec-1992", "Dec-1992"},                      // case kept as written
      {head + "12-0", "12-0"},                              // 52 characters
      {std::string(">>> short line of thirty chars"), ""},  // 30 characters
      {head + "x", "x"},
      {std::string(48, '.') + "12-01-92>>>", "12-01-92"},
  };
  // Starting from "stored" shows that the line of 30 characters clears the date instead of leaving
  // it.
  for (const Case& c : cases)
    EXPECT_EQ(Classified({c.line}, "stored").FromDate, c.fromDate) << c.line;
}

TEST(ClassifyLine, TheLastPeriodLineWinsAndOthersLeaveTheDate) {
  const std::string head(48, '>');
  EXPECT_EQ(Classified({head + "11111111", "caller", head + "22222222", "msg"}).FromDate,
            "22222222");
  EXPECT_EQ(Classified({"caller", "no period here"}, "12-15-2026").FromDate, "12-15-2026");
  // A period line is searched for keywords too: the text from column 49 on both counts as a call
  // and becomes the date.
  const CallTally counted = Classified({head + "CALLER??"});
  EXPECT_EQ(counted.Calls, 1);
  EXPECT_EQ(counted.FromDate, "CALLER??");
}

TEST(ClassifyLine, CountersGoPastSixteenBits) {
  auto classifier = std::make_unique<LineClassifier>();
  CallTally tally;
  // 32768 is one more than a signed 16-bit counter can hold.
  for (int i = 0; i < 32768; ++i) classifier->ClassifyLine("CHAT", tally);
  EXPECT_EQ(tally.Pages, 32768);
}

TEST(ClassifyLine, LinesOfAnyLengthAreTestedWhole) {
  std::string line(32767, 'x');
  // The keyword fills the last eight of 32767 bytes, from offset 32759, so a scan that stops short
  // of the end misses it.
  line.replace(32767 - 8, 8, "EXECUTED");
  EXPECT_EQ(Classified({line}).DoorsUsed, 1);
}

// The rule as it stands, keyword by keyword on the upper-cased line: the reference for the
// vector scans.
CallTally ClassifiedByTheRule(const std::vector<std::string>& lines) {
  CallTally tally;
  // Pairs a keyword with the member it raises, so one loop serves them all. The rows have to name
  // the same keywords as the classifier, since the tests compare the counters of both.
  const std::pair<std::string_view, std::int64_t CallTally::*> keywords[] = {
      {"CALLER", &CallTally::Calls},         {"UPLOADED", &CallTally::Uploads},
      {"DOWNLOADED", &CallTally::Downloads}, {"COMMENT", &CallTally::Comments},
      {"CHAT", &CallTally::Pages},           {"BULLETIN", &CallTally::BulletinsRead},
      {"MSG", &CallTally::MessagesWritten},  {"DELETED", &CallTally::MessagesDeleted},
      {"EXECUTED", &CallTally::DoorsUsed},   {"LOCAL LOG ON", &CallTally::LocalLogons}};
  for (const std::string& line : lines) {
    const std::string upper = UpperCase(line);
    // The search gives 0 when the marker is absent. The date is cut from the line as written,
    // because the upper-cased copy would turn Dec-1992 into DEC-1992. A later period line
    // overwrites the date of an earlier one.
    if (FindText(upper, ">>>") != 0) tally.FromDate = MidText(line, 49, 8);
    for (const auto& [keyword, counter] : keywords) {
      // One match is enough however often the keyword is repeated. The loop then goes on to the
      // other keywords, because a line such as "MSG #198 deleted" raises two counters.
      if (FindText(upper, keyword) != 0) ++(tally.*counter);
    }
  }
  return tally;
}

// Lines of every length up to a few windows, made of keyword pieces in any case, near-misses,
// code page 437 letters and control bytes, so keywords fall at every place of a window and
// across window ends.
std::vector<std::string> MixedLines(unsigned variant) {
  // The engine's sequence for a seed is fixed by the C++ standard and the draws below are plain
  // remainders, so a variant gives the same lines on each run and a failure can be repeated.
  std::mt19937 numbers(variant);
  // The pieces of punctuation hold bytes next to the ASCII letter ranges, which a careless change
  // of case would take for letters. Pieces may also join: UPLOADE before "downloaded" spells
  // UPLOADED, and two >> in a row hold the marker. The reference runs on the finished lines, so it
  // counts such matches as well.
  const std::string_view pieces[] = {"caller",
                                     "CALLE",
                                     "Uploaded",
                                     "UPLOADE",
                                     "downloaded",
                                     "D0WNLOADED",
                                     "Comment",
                                     "COMMEN",
                                     "chat",
                                     "CHA",
                                     "Bulletin",
                                     "BULLETI",
                                     "msg",
                                     "MS",
                                     "deleted",
                                     "DELETE",
                                     "executed",
                                     "EXECUTE",
                                     "local log on",
                                     "LOCAL  LOG ON",
                                     ">>>",
                                     ">>",
                                     " ",
                                     "x",
                                     "\x81\x9a",
                                     "\t",
                                     "\0",
                                     "\x1b",
                                     "12-15-26",
                                     "caLLer",
                                     "ExEcUtEd",
                                     "{|}",
                                     "`@[",
                                     "\xc3\xa9",
                                     "LOCAL LOG O",
                                     "OCAL LOG ON"};
  std::vector<std::string> lines;
  for (int i = 0; i < 4000; ++i) {
    std::string line;
    // About one line in five may reach 199 bytes and the others stay below 80; both draws can give
    // an empty line.
    const auto length = numbers() % 5 == 0 ? numbers() % 200 : numbers() % 80;
    while (line.size() < length) line += pieces[numbers() % std::size(pieces)];
    // The last piece may overshoot. Cutting it back gives exactly the length drawn and can leave a
    // keyword broken off at the end of the line.
    line.resize(length);
    lines.push_back(line);
  }
  return lines;
}

TEST(ClassifyLine, VectorScansAgreeWithTheRule) {
  for (unsigned variant = 0; variant < 3; ++variant) {
    const std::vector<std::string> lines = MixedLines(variant);
    const CallTally expected = ClassifiedByTheRule(lines);
    for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
      SCOPED_TRACE(CpuLevelName(cpu));
      // One classifier takes all the lines of a variant, so whatever it keeps from one line to the
      // next is put to the test as well.
      auto classifier = std::make_unique<LineClassifier>(cpu);
      CallTally tally;
      for (const std::string& line : lines) classifier->ClassifyLine(line, tally);
      EXPECT_TRUE(CountsOf(tally) == CountsOf(expected)) << variant;
      EXPECT_EQ(tally.FromDate, expected.FromDate) << variant;
    }
  }
}

// Each line on its own, so that a line that only a stale part of the copy could match shows up.
TEST(ClassifyLine, AShortLineAfterALongOneSeesOnlyItself) {
  for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
    SCOPED_TRACE(CpuLevelName(cpu));
    auto classifier = std::make_unique<LineClassifier>(cpu);
    CallTally tally;
    // This line is 100 bytes long and its three keywords start at offset 70. They alone account
    // for the counts expected at the end.
    classifier->ClassifyLine(std::string(70, '.') + "CALLER DOWNLOADED LOCAL LOG ON", tally);
    const std::string line(70, '.');
    // The lengths run from 0 to 70, so these lines end at or before the place where the long one
    // had CALLER. At 70 a stale CALLER would follow directly.
    for (std::size_t length = 0; length <= line.size(); ++length) {
      classifier->ClassifyLine(std::string_view(line).substr(0, length), tally);
    }
    // This line and the next lack the last letter of a keyword, which a byte taken from beyond
    // their end could supply.
    classifier->ClassifyLine("LOCAL LOG O", tally);
    classifier->ClassifyLine("CALLE", tally);
    EXPECT_TRUE(CountsOf(tally) == (Counts{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
  }
}

// Lines as the second pass hands them over: one after the other in a buffer with their line
// ends, in batches of any size, with keywords in the bytes after the last of them that must not
// count.
TEST(ClassifyLine, BufferedLinesAgreeWithTheRule) {
  const std::vector<std::string> lines = MixedLines(7);
  std::string buffer;
  // Offsets are kept instead of views because the buffer may move its storage as it grows. The
  // views are made once the padding is in place.
  std::vector<std::size_t> starts;
  for (const std::string& line : lines) {
    starts.push_back(buffer.size());
    buffer += line + "\r\n";
  }
  // Adds at least kReadAhead bytes and goes on until the size is a multiple of 4096. The padding
  // repeats CALLER>>>, so a match counted beyond the last line would raise Calls or change
  // FromDate.
  for (std::size_t i = 0; buffer.size() % 4096 != 0 || i < kReadAhead; ++i)
    buffer += "CALLER>>>"[i % 9];
  std::vector<std::string_view> views;
  for (std::size_t i = 0; i < lines.size(); ++i)
    views.emplace_back(buffer.data() + starts[i], lines[i].size());
  const CallTally expected = ClassifiedByTheRule(lines);
  for (const CpuFeatures& cpu : HostCpuFeatureLevels()) {
    SCOPED_TRACE(CpuLevelName(cpu));
    auto classifier = std::make_unique<LineClassifier>(cpu);
    CallTally tally;
    // The batch size goes 1, 2, 3 and so on, and would return to 1 after 150. The position moves
    // on by the old size before the size changes. With 4000 lines the 89th batch starts at 3916,
    // where min cuts it to the 84 that are left.
    for (std::size_t at = 0, batch = 1; at < views.size(); at += batch, batch = batch % 150 + 1) {
      const std::size_t count = std::min(batch, views.size() - at);
      classifier->ClassifyBufferedLines(std::span(views).subspan(at, count), tally);
    }
    EXPECT_TRUE(CountsOf(tally) == CountsOf(expected));
    EXPECT_EQ(tally.FromDate, expected.FromDate);
  }
}

}  // namespace
}  // namespace tolvarek
