#pragma once

#include <string>

#include "platform/calendar.h"

namespace tolvarek {

// Today's date as MM-DD-YYYY, read anew from the calendar at every call.
std::string TodayText(const Calendar& calendar);

}  // namespace tolvarek
