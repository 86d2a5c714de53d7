/*
 * Tests the splitting of a history's ends on strings alone, with no file behind them. Lines are
 * built with HistoryLineOf, so they have the form a run writes, and are then cut at chosen bytes
 * to stand for a read that begins or ends inside a line.
 */
#include "files/history_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/history_damage.h"

namespace tolvarek {
namespace {

HistoryRecord RecordOf(const std::string& dateStored, std::int64_t calls) {
  HistoryRecord record{"03-01-1992", dateStored, "03-01-92"};
  record.Counts[0] = calls;
  return record;
}

std::string LinesOf(const std::vector<HistoryRecord>& records) {
  std::string lines;
  for (const HistoryRecord& record : records) lines += HistoryLineOf(record);
  return lines;
}

std::vector<std::int64_t> CallsOf(const std::vector<HistoryRecord>& records) {
  std::vector<std::int64_t> calls;
  for (const HistoryRecord& record : records) calls.push_back(record.Counts[0]);
  return calls;
}

// Takes any step, so that the header check and the reading of records share it.
template <typename Step>
std::string DamageOf(Step&& step) {
  try {
    step();
  } catch (const HistoryDamage& damage) {
    return damage.Description();
  }
  return "no damage";
}

TEST(HistoryHeaderLength, TheHeaderOrAllThatAPowerFailureLeftOfIt) {
  const std::string& header = HistoryHeaderLine();
  EXPECT_EQ(HistoryHeaderLength(header), header.size());
  EXPECT_EQ(HistoryHeaderLength(""), 0u);
  EXPECT_EQ(HistoryHeaderLength(header.substr(0, 20)), 0u);
  EXPECT_EQ(HistoryHeaderLength(header.substr(0, header.size() - 1)), 0u);  // CR, no LF
  const std::string foreign = "its first line is not \"" + header.substr(0, header.size() - 2) +
                              "\", the header of a history";
  // The last three starts are exactly as long as the header, so only their content can give them
  // away: a byte order mark in front, an LF without its CR, and a right first column followed by
  // other text.
  for (const std::string& start :
       {std::string("calls,uploads\r\n"), "\xef\xbb\xbf" + header.substr(0, header.size() - 3),
        header.substr(0, header.size() - 2) + "\n" + header.substr(0, 1),
        "date_read," + std::string(header.size() - 10, 'x')})
    EXPECT_EQ(DamageOf([&] { HistoryHeaderLength(start); }), foreign) << start;
}

TEST(WholeLinesLength, WhatFollowsTheLastLineEndIsCutShort) {
  EXPECT_EQ(WholeLinesLength(""), 0u);
  EXPECT_EQ(WholeLinesLength("no line end"), 0u);
  EXPECT_EQ(WholeLinesLength("a\r\nb\r\n"), 6u);
  EXPECT_EQ(WholeLinesLength("a\r\nb\r\nc,1,"), 6u);
  EXPECT_EQ(WholeLinesLength("a\r\nb\r"), 3u);
}

TEST(RecordsOfHistoryTail, WholeLinesOnlyFromWhereverTheTailBegins) {
  const std::string lines =
      LinesOf({RecordOf("03-02-1992", 1), RecordOf("03-03-1992", 2), RecordOf("03-04-1992", 3)});
  // The start of the second line; one byte before it is the LF that ends the first.
  const std::size_t second = lines.find("\r\n") + 2;
  struct Case {
    std::string tail;
    bool atLineStart;
    std::vector<std::int64_t> calls;
  };
  // Not being told that the bytes begin a line costs a record even when they do, as the second
  // case shows. Begun at the first line's LF, only that LF is dropped and the second record is
  // kept. The 20 bytes from byte 10 lie inside the first line, which has 54, so they hold no LF
  // and give nothing.
  const Case cases[] = {
      {lines, true, {1, 2, 3}},
      {lines, false, {2, 3}},                             // what it begins with is taken for a part
      {lines.substr(5), false, {2, 3}},                   // begun inside the first line
      {lines.substr(second - 1), false, {2, 3}},          // begun at the first line's LF
      {lines + "03-01-1992,03-05", true, {1, 2, 3}},      // cut short at the end
      {lines.substr(0, lines.size() - 1), true, {1, 2}},  // cut between CR and LF
      {lines.substr(10, 20), false, {}},
      {"", true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CallsOf(RecordsOfHistoryTail(c.tail, 0, c.atLineStart)), c.calls) << c.tail;

  // Lines ended by LF alone, as a spreadsheet on Linux saves them, read as well.
  std::string unixLines = lines;
  // The CR is optional in reading only: the lines a run writes have it.
  std::erase(unixLines, '\r');
  EXPECT_EQ(CallsOf(RecordsOfHistoryTail(unixLines, 0, true)),
            (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(RecordsOfHistoryTail, ALineThatIsNoRecordIsNamedByItsByteOffsetInTheFile) {
  const std::string good = HistoryLineOf(RecordOf("03-02-1992", 1));
  // The good line takes 54 bytes, so with the bytes read at 1000 the bad line is told at 1054, its
  // place in the file and not in the string.
  const std::string tail = good + "03-01-1992,03-03-1992,x,1,2\r\n" + good;
  EXPECT_EQ(DamageOf([&] { RecordsOfHistoryTail(tail, 1000, true); }),
            "the line at byte offset " + std::to_string(1000 + good.size()) + ": 5 fields, not 14");
  // A line cut short at the end is no record, and is no damage either.
  EXPECT_EQ(DamageOf([&] { RecordsOfHistoryTail(good + "03-01-1992,0", 0, true); }), "no damage");
}

}  // namespace
}  // namespace tolvarek
