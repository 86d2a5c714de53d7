#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/calendar.h"
#include "run/settings.h"
#include "run/settings_mistakes.h"

namespace tolvarek {

// A value typed for a setting (UTF-8, from the terminal or the command line), as setup checks it:
// what tolvarek.def is to hold (code page 437), and the folders of a path that are not there yet,
// to be made, outermost first; or why it is refused, for the sysop.
struct CheckedValue {
  std::string Text;
  std::vector<std::string> FoldersToMake;
  std::optional<std::string> Refusal;
};

// The board name and the node number are texts of code page 437 that the field rules give back
// as typed: no double quote, no control character; the board name is kept exactly, spaces and
// all, the rest without the spaces around them. The paths are DOS paths on drive C: that a run
// can follow (see PathMistake); LogHandling is 0 or 2.
CheckedValue CheckSetupValue(SettingField field, std::string_view typed, const BoardDrive& drive);

// The value a setting has on a new board; the board name has none.
std::optional<std::string> DefaultSetupValue(SettingField field);

// A date given as MM-DD-YYYY, a day of the calendar; nothing for anything else.
std::optional<CalendarDate> SetupDate(std::string_view typed);

// How a value stands in tolvarek.def: in double quotes where the field rules would otherwise
// take it otherwise (a comma, spaces at either end, nothing at all).
bool NeedsQuotes(std::string_view text);

}  // namespace tolvarek
