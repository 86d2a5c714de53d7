/*
 * Draws the bulletin as ANSI control sequences, so a line lands on the row it names and not where
 * the one before it ended. The fixed lines stand in two tables, one for those above the counts and
 * one for those below, and PrintCountLine makes the lines between. WriteColourBulletin hands all
 * three to WriteBulletinLines along with the printer, the runner and the content. An item printed
 * with J leaves its statement open for more; the one printed with End closes it.
 */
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

// The position carries its own final letter, as "9;1H" does, because Sequence adds nothing after
// the parameters.
void Rule(PrintStatement& s, std::string_view position, const BulletinContent& c) {
  Sequence(Sequence(s, position), "1;35m").PrintText(c.RuleLine, End);
}

// The count lines stand on rows 13 to 21, in red, green, yellow and magenta over and over. A
// figure's words fill 24 columns; a sentence has its words on both sides of the count.
void PrintCountLine(PrintStatement& s, const Counter& counter, int place, std::int64_t count) {
  // Places count from 1, so place 1 takes index 0 (red), place 4 index 3 (magenta) and place 5 red
  // again. A place of 0 would index before the array.
  constexpr std::string_view kColours[] = {"1;31m", "1;32m", "1;33m", "1;35m"};
  constexpr std::size_t kFigureColumns = 24;
  const std::string position = std::to_string(12 + place) + ";1H";
  std::string words(kColours[(place - 1) % 4]);
  words += counter.WordsBefore;
  if (counter.WordsAfter.empty()) {
    // The colour's five characters are not seen on screen, so the target is 5 + 24 = 29
    // characters. "Number of Calls:" has 16 and gets 8 spaces; words longer than 24 would be cut.
    words.resize(words.size() + kFigureColumns - counter.WordsBefore.size(), ' ');
    Sequence(Sequence(s, position), words).PrintInteger(count, End);
  } else {
    Sequence(Sequence(s, position), words)
        .PrintInteger(count, J)
        .PrintText(counter.WordsAfter, End);
  }
}

using C = const BulletinContent&;
using S = PrintStatement&;

constexpr std::array<BulletinLine, 7> kLinesBefore{
    [](S s, C) {
      // The colours are set before 2J clears the screen, since many terminals fill a cleared
      // screen with the current background.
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
};

// The counts end on row 21, so these go on at row 22.
constexpr std::array<BulletinLine, 3> kLinesAfter{
    [](S s, C c) { Rule(s, "22;1H", c); },
    [](S s, C) { Sequence(Sequence(s, "0;37;40m"), "24;1H").PrintText("\x05", End); },
    [](S s, C) { LastSequence(Sequence(s, "25;1H"), "37m "); },
};

}  // namespace

void WriteColourBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                         const BulletinContent& content) {
  WriteBulletinLines(printer, runner, file, content,
                     {kLinesBefore, PrintCountLine, kLinesAfter, "WriteColourBulletin"});
}

}  // namespace tolvarek
