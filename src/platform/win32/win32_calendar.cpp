/*
 * Takes the date from GetLocalTime, so the day changes at local midnight.
 */
#include "platform/win32/win32_calendar.h"

#include <windows.h>

namespace tolvarek {

CalendarDate Win32Calendar::Today() const {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

}  // namespace tolvarek
