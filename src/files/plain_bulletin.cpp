/*
 * Lays out the plain bulletin as two tables of line printers with one function for the counts
 * between them, and hands all three to WriteBulletinLines. Each entry prints one statement to the
 * PrintStatement it is given, taking changing text from BulletinContent.
 */
#include "files/plain_bulletin.h"

#include <array>

#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr auto J = Separator::Join;
constexpr auto End = Separator::EndOfStatement;

// A figure's words fill 25 columns; a sentence has its words on both sides of the count.
void PrintCountLine(PrintStatement& s, const Counter& counter, int, std::int64_t count) {
  // Words of 10 characters get 15 spaces, so the counts line up. The resize also cuts words longer
  // than 25, so a new counter's words must fit.
  constexpr std::size_t kFigureColumns = 25;
  if (counter.WordsAfter.empty()) {
    std::string words(counter.WordsBefore);
    words.resize(kFigureColumns, ' ');
    s.PrintText(words, J).PrintInteger(count, End);
  } else {
    s.PrintText(counter.WordsBefore, J).PrintInteger(count, J).PrintText(counter.WordsAfter, End);
  }
}

using C = const BulletinContent&;
using S = PrintStatement&;

// Table order is print order, and the array size must grow with a new line. The lambdas capture
// nothing, so what a line needs has to come through its two parameters.
constexpr std::array<BulletinLine, 8> kLinesBefore{
    [](S s, C) { s.PrintText("\x0c", End); },
    [](S s, C) { s.PrintText("TOLVAREK Caller Information - Version 1.0", End); },
    [](S s, C) { s.PrintText("Board activity since the last report.", End); },
    [](S s, C c) { s.PrintText(c.RuleLine, End); },
    [](S s, C c) {
      s.PrintText("From ", J)
          .PrintText(c.Tally.FromDate, J)
          .PrintText(" to ", J)
          .PrintText(TodayText(c.Clock), End);
    },
    [](S s, C c) { s.PrintText(c.RuleLine, End); },
    [](S s, C c) {
      s.PrintText("Caller Information for ", J)
          .PrintText(c.BoardName, J)
          .PrintText(" Node ", J)
          .PrintText(c.NodeNumber, End);
    },
    [](S s, C) { s.PrintText("", End); },
};

// The last entry moves to the next print zone between its two codes, where the other lines join
// their parts directly.
constexpr std::array<BulletinLine, 3> kLinesAfter{
    [](S s, C c) { s.PrintText(c.RuleLine, End); },
    [](S s, C) { s.PrintText("", End); },
    [](S s, C) { s.PrintText("\x05", Separator::NextZone).PrintText("\x0a", End); },
};

}  // namespace

void WritePlainBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content) {
  WriteBulletinLines(printer, runner, file, content,
                     {kLinesBefore, PrintCountLine, kLinesAfter, "WritePlainBulletin"});
}

}  // namespace tolvarek
