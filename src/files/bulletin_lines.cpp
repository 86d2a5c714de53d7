/*
 * Prints a bulletin as single-line statements numbered from 1, first the layout's opening lines,
 * then one per counter place, then its closing lines.
 */
#include "files/bulletin_lines.h"

namespace tolvarek {

void WriteBulletinLines(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content, const BulletinLayout& layout) {
  int lineNumber = 0;
  // The bulletins are written in the main sequence, before the program's line label.
  const auto print = [&](const auto& printLine) {
    // The number rises once per line, outside the retried part, so a retry reports the same number
    // and starts again with a fresh print statement.
    const StatementSite site{layout.Name, kNoLineLabel, ++lineNumber};
    runner.Run(site, [&] {
      PrintStatement statement = printer.SelectOutput(file);
      printLine(statement);
    });
  };
  for (const BulletinLine line : layout.Before) print([&](PrintStatement& s) { line(s, content); });
  for (int place = 1; place <= kBulletinCounts; ++place) {
    const Counter& counter = CounterOnBulletinPlace(place);
    print(
        [&](PrintStatement& s) { layout.Count(s, counter, place, content.Tally.*counter.Count); });
  }
  for (const BulletinLine line : layout.After) print([&](PrintStatement& s) { line(s, content); });
}

}  // namespace tolvarek
