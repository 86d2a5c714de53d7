#include "files/bulletin_lines.h"

namespace tolvarek {

void WriteBulletinLines(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content, std::span<const BulletinLine> lines,
                        std::string_view bulletinName) {
  int lineNumber = 0;
  for (const BulletinLine line : lines) {
    // The bulletins are written in the main sequence, before the program's line label.
    const StatementSite site{bulletinName, kNoLineLabel, ++lineNumber};
    runner.Run(site, [&] {
      PrintStatement statement = printer.SelectOutput(file);
      line(statement, content);
    });
  }
}

}  // namespace tolvarek
