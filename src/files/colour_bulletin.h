#pragma once

#include "files/bulletin_lines.h"

namespace tolvarek {

// The ANSI colour bulletin (.CLR): nineteen lines, each placed on its screen row by a cursor
// sequence and drawn in its own colour.
void WriteColourBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                         const BulletinContent& content);

}  // namespace tolvarek
