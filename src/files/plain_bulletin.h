#pragma once

#include "files/bulletin_lines.h"

namespace tolvarek {

// The plain bulletin (.BBS) for callers without colour: twenty lines of text, the first a form
// feed.
void WritePlainBulletin(Printer& printer, StatementRunner& runner, FileNumber file,
                        const BulletinContent& content);

}  // namespace tolvarek
