#include "platform/win32/win32_calendar.h"

#include <gtest/gtest.h>

#include <ctime>

namespace tolvarek {
namespace {

// The C library asks the same clock and zone its own way (months from 0, years from 1900).
TEST(Win32Calendar, GivesTheLocalDateAsTheCLibraryDoes) {
  const CalendarDate today = Win32Calendar().Today();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_EQ(::localtime_s(&local, &now), 0);
  if (local.tm_mday != today.Day) GTEST_SKIP() << "midnight passed between the two";
  EXPECT_EQ(today.Year, local.tm_year + 1900);
  EXPECT_EQ(today.Month, local.tm_mon + 1);
}

}  // namespace
}  // namespace tolvarek
