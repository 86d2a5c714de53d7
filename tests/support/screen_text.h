#pragma once

#include <string>
#include <string_view>

#include "platform/display.h"

namespace tolvarek {

// A screen of spaces with the cursor at the top left.
ScreenImage BlankScreen();
// Puts code page 437 text at the start of a row (1-based), the rest of the row blank.
void PutRow(ScreenImage& screen, int row, std::string_view cp437);
// The 80 bytes of a row (1-based).
std::string RowText(const ScreenImage& screen, int row);
// The same without its trailing blanks.
std::string TrimmedRowText(const ScreenImage& screen, int row);

}  // namespace tolvarek
