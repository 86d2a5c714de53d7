#pragma once

#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace tolvarek {

// Today's date as MM-DD-YYYY, read anew from the calendar at every call.
std::string TodayText(const Calendar& calendar);
// Whether text is a day of the calendar in the form TodayText writes: MM-DD-YYYY.
bool IsDateText(std::string_view text);

}  // namespace tolvarek
