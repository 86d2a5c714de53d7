#include "platform/posix/posix_calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

namespace tolvarek {
namespace {

// Today as the clock gives it in the zone named by TZ.
CalendarDate TodayInZone(const char* zone) {
  ::setenv("TZ", zone, 1);
  ::tzset();
  return PosixCalendar().Today();
}

TEST(PosixCalendar, GivesTheLocalDate) {
  const char* saved = std::getenv("TZ");
  const std::string previous = saved != nullptr ? saved : "";
  // Fourteen hours ahead of UTC and twelve behind: 26 hours apart, never the same day.
  const CalendarDate ahead = TodayInZone("UTC-14");
  const CalendarDate behind = TodayInZone("UTC+12");
  if (saved != nullptr) {
    ::setenv("TZ", previous.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();

  EXPECT_GE(ahead.Year, 2024);
  EXPECT_GE(ahead.Month, 1);
  EXPECT_LE(ahead.Month, 12);
  EXPECT_GE(ahead.Day, 1);
  EXPECT_LE(ahead.Day, 31);
  EXPECT_NE(std::tie(ahead.Year, ahead.Month, ahead.Day),
            std::tie(behind.Year, behind.Month, behind.Day));
}

}  // namespace
}  // namespace tolvarek
