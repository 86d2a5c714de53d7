#include "run/classify_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tolvarek {
namespace {

CallTally Classified(std::initializer_list<std::string_view> lines, std::string fromDate = "") {
  auto classifier = std::make_unique<LineClassifier>();
  CallTally tally;
  tally.FromDate = std::move(fromDate);
  for (std::string_view line : lines) classifier->ClassifyLine(line, tally);
  return tally;
}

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
      {"\x84" "caller \x8e" "CHAT", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"C\x01" "ALLER C\0ALLER", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Keywords at the very end of long lines, past the first scan windows.
      {"......................................................caller",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"..........................................................local log on",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"...............................................msg", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(CountsOf(Classified({c.line})) == c.counts) << c.line;
}

TEST(ClassifyLine, PeriodLinesGiveTheirColumns49To56) {
  const std::string head = ">>> Wendmore BBS v2.10  Node 01  Period begins: ";
  ASSERT_EQ(head.size(), 48u);
  struct Case {
    std::string line;
    std::string fromDate;
  };
  const Case cases[] = {
      {head + "12-01-92 <<< tail", "12-01-92"},              // 60 characters or so
      {head + "Dec-1992", "Dec-1992"},                         // case kept as written
      {head + "12-0", "12-0"},                                 // 52 characters
      {std::string(">>> short line of thirty chars"), ""},    // 30 characters
      {head + "x", "x"},
      {std::string(48, '.') + "12-01-92>>>", "12-01-92"},
  };
  for (const Case& c : cases) EXPECT_EQ(Classified({c.line}, "stored").FromDate, c.fromDate) << c.line;
}

TEST(ClassifyLine, TheLastPeriodLineWinsAndOthersLeaveTheDate) {
  const std::string head(48, '>');
  EXPECT_EQ(Classified({head + "11111111", "caller", head + "22222222", "msg"}).FromDate,
            "22222222");
  EXPECT_EQ(Classified({"caller", "no period here"}, "12-15-2026").FromDate, "12-15-2026");
  const CallTally counted = Classified({head + "CALLER??"});
  EXPECT_EQ(counted.Calls, 1);
  EXPECT_EQ(counted.FromDate, "CALLER??");
}

TEST(ClassifyLine, CountersGoPastSixteenBits) {
  auto classifier = std::make_unique<LineClassifier>();
  CallTally tally;
  for (int i = 0; i < 32768; ++i) classifier->ClassifyLine("CHAT", tally);
  EXPECT_EQ(tally.Pages, 32768);
}

TEST(ClassifyLine, LinesOfAnyLengthAreTestedWhole) {
  std::string line(32767, 'x');
  line.replace(32767 - 8, 8, "EXECUTED");
  EXPECT_EQ(Classified({line}).DoorsUsed, 1);
}

}  // namespace
}  // namespace tolvarek
