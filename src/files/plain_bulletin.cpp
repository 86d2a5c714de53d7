#include "files/plain_bulletin.h"

#include <array>

#include "textio/today_text.h"

namespace tolvarek {

namespace {

constexpr auto J = Separator::Join;
constexpr auto End = Separator::EndOfStatement;

using C = const BulletinContent&;
using S = PrintStatement&;

constexpr std::array<BulletinLine, 20> kLines{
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
    [](S s, C c) { s.PrintText("Number of Calls:         ", J).PrintInteger(c.Tally.Calls, End); },
    [](S s, C c) { s.PrintText("Amount of Uploads:       ", J).PrintInteger(c.Tally.Uploads, End); },
    [](S s, C c) {
      s.PrintText("Amount of Downloads:     ", J).PrintInteger(c.Tally.Downloads, End);
    },
    [](S s, C c) {
      s.PrintText("Messages Written:        ", J).PrintInteger(c.Tally.MessagesWritten, End);
    },
    [](S s, C c) {
      s.PrintText("Messages Deleted:        ", J).PrintInteger(c.Tally.MessagesDeleted, End);
    },
    [](S s, C c) {
      s.PrintText("Bulletins were read", J).PrintInteger(c.Tally.BulletinsRead, J).PrintText("times.", End);
    },
    [](S s, C c) {
      s.PrintText("Sysop was paged", J).PrintInteger(c.Tally.Pages, J).PrintText("times.", End);
    },
    [](S s, C c) {
      s.PrintText("Sysop was left", J).PrintInteger(c.Tally.Comments, J).PrintText("comments.", End);
    },
    [](S s, C c) {
      s.PrintText("Sysop has performed", J)
          .PrintInteger(c.Tally.LocalLogons, J)
          .PrintText("local logons.", End);
    },
    [](S s, C c) { s.PrintText(c.RuleLine, End); },
    [](S s, C) { s.PrintText("", End); },
    [](S s, C) { s.PrintText("\x05", Separator::NextZone).PrintText("\x0a", End); },
};

}  // namespace

void WritePlainBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content) {
  WriteBulletinLines(printer, runner, file, content, kLines, "WritePlainBulletin");
}

}  // namespace tolvarek
