#pragma once

#include <array>
#include <string_view>

#include "files/bulletin_lines.h"
#include "files/colour_bulletin.h"
#include "files/plain_bulletin.h"
#include "files/replacement.h"

namespace tolvarek {

using BulletinWriter = void (*)(Printer& printer, StatementRunner& runner, FileNumber file,
                                const BulletinContent& content);

// A bulletin for the board's callers: what it is, the extension after the base name of the
// settings, what writes it, and the statements that replace it.
struct Bulletin {
  std::string_view Role;
  std::string_view Extension;
  BulletinWriter Write;
  ReplacementSites Sites;
};

// In the order they are saved.
inline constexpr std::array<Bulletin, 2> kBulletins{{
    {"the colour bulletin",
     ".CLR",
     WriteColourBulletin,
     {{"OpenColourBulletin", kNoLineLabel},
      {"CommitColourBulletin", kNoLineLabel},
      {"CloseColourBulletin", kNoLineLabel},
      {"ReplaceColourBulletin", kNoLineLabel}}},
    {"the plain bulletin",
     ".BBS",
     WritePlainBulletin,
     {{"OpenPlainBulletin", kNoLineLabel},
      {"CommitPlainBulletin", kNoLineLabel},
      {"ClosePlainBulletin", kNoLineLabel},
      {"ReplacePlainBulletin", kNoLineLabel}}},
}};

}  // namespace tolvarek
