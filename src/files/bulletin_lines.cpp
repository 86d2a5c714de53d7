#include "files/bulletin_lines.h"

namespace tolvarek {

void WriteBulletinLines(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content, std::span<const BulletinLine> lines,
                        std::string_view bulletinName) {
  int lineNumber = 0;
  for (const BulletinLine line : lines) {
    const StatementSite site{bulletinName, 0, ++lineNumber};
    runner.Run(site, [&] {
      PrintStatement statement = printer.SelectOutput(file);
      line(statement, content);
    });
  }
}

}  // namespace tolvarek
