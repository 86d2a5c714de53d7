#include "files/colour_bulletin.h"

#include <array>

#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr auto J = Separator::Join;
constexpr auto End = Separator::EndOfStatement;
constexpr std::string_view kCsi = "\x1b[";

// A control sequence: CSI followed by its parameters, as two items.
PrintStatement& Sequence(PrintStatement& statement, std::string_view parameters) {
  return statement.PrintText(kCsi, J).PrintText(parameters, J);
}

// A control sequence that ends the line.
void LastSequence(PrintStatement& statement, std::string_view parameters) {
  statement.PrintText(kCsi, J).PrintText(parameters, End);
}

void Rule(PrintStatement& s, std::string_view position, const BulletinContent& c) {
  Sequence(Sequence(s, position), "1;35m").PrintText(c.RuleLine, End);
}

// A count line: label padded to 24 columns, then the count.
void Count(PrintStatement& s, std::string_view position, std::string_view colouredLabel,
           std::int64_t count) {
  Sequence(Sequence(s, position), colouredLabel).PrintInteger(count, End);
}

// A sentence line: text, the count with its own spaces, text.
void Sentence(PrintStatement& s, std::string_view position, std::string_view colouredText,
              std::int64_t count, std::string_view after) {
  Sequence(Sequence(s, position), colouredText).PrintInteger(count, J).PrintText(after, End);
}

using C = const BulletinContent&;
using S = PrintStatement&;

constexpr std::array<BulletinLine, 19> kLines{
    [](S s, C) {
      Sequence(Sequence(Sequence(s, "0;37;40m"), "2J"), "1;1H")
          .PrintText("\x03", Separator::NextZone)
          .PrintText("\x02", End);
    },
    [](S s, C) {
      LastSequence(Sequence(Sequence(s, "6;1H"), "1;31m TOLVAREK Caller Information"),
                   "1;37m - Version 1.0");
    },
    [](S s, C) {
      LastSequence(Sequence(s, "7;1H"), "1;34m Board activity since the last report.");
    },
    [](S s, C c) { Rule(s, "9;1H", c); },
    [](S s, C c) {
      Sequence(Sequence(s, "10;1H"), "1;33m From ")
          .PrintText(c.Tally.FromDate, J)
          .PrintText(" to ", J)
          .PrintText(TodayText(c.Clock), End);
    },
    [](S s, C c) { Rule(s, "11;1H", c); },
    [](S s, C c) {
      Sequence(Sequence(s, "12;1H"), "1;34mCaller Information for ")
          .PrintText(c.BoardName, J)
          .PrintText(" Node ", J)
          .PrintText(c.NodeNumber, End);
    },
    [](S s, C c) { Count(s, "13;1H", "1;31mNumber of Calls:        ", c.Tally.Calls); },
    [](S s, C c) { Count(s, "14;1H", "1;32mAmount of Uploads:      ", c.Tally.Uploads); },
    [](S s, C c) { Count(s, "15;1H", "1;33mAmount of Downloads:    ", c.Tally.Downloads); },
    [](S s, C c) { Count(s, "16;1H", "1;35mMessages Written:       ", c.Tally.MessagesWritten); },
    [](S s, C c) { Count(s, "17;1H", "1;31mMessages Deleted:       ", c.Tally.MessagesDeleted); },
    [](S s, C c) {
      Sentence(s, "18;1H", "1;32mBulletins were read", c.Tally.BulletinsRead, "times.");
    },
    [](S s, C c) { Sentence(s, "19;1H", "1;33mSysop was paged", c.Tally.Pages, "times."); },
    [](S s, C c) { Sentence(s, "20;1H", "1;35mSysop was left", c.Tally.Comments, "comments."); },
    [](S s, C c) {
      Sentence(s, "21;1H", "1;31mSysop has performed", c.Tally.LocalLogons, "local logons.");
    },
    [](S s, C c) { Rule(s, "22;1H", c); },
    [](S s, C) { Sequence(Sequence(s, "0;37;40m"), "24;1H").PrintText("\x05", End); },
    [](S s, C) { LastSequence(Sequence(s, "25;1H"), "37m "); },
};

}  // namespace

void WriteColourBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                         const BulletinContent& content) {
  WriteBulletinLines(printer, runner, file, content, kLines, "WriteColourBulletin");
}

}  // namespace tolvarek
