/*
 * Feeds TodayText from a calendar whose date the test sets, so no result depends on the day the
 * tests run. IsDateText is then given strings that TodayText could have written and others that
 * miss by one detail. Its table covers leap years, day and month ranges, separators and length.
 */
#include "textio/today_text.h"

#include <gtest/gtest.h>

namespace tolvarek {
namespace {

class SetCalendar : public Calendar {
 public:
  CalendarDate Today() const override { return Date; }
  CalendarDate Date;
};

TEST(TodayText, MonthDayYear) {
  struct Case {
    CalendarDate date;
    std::string_view text;
  };
  const Case cases[] = {
      {{1992, 3, 5}, "03-05-1992"},
      {{2000, 1, 1}, "01-01-2000"},
      {{2031, 12, 31}, "12-31-2031"},
  };
  SetCalendar calendar;
  for (const Case& c : cases) {
    calendar.Date = c.date;
    EXPECT_EQ(TodayText(calendar), c.text);
  }
}

TEST(TodayText, ReadsTheCalendarAtEveryCall) {
  SetCalendar calendar;
  calendar.Date = {1999, 12, 31};
  const std::string beforeMidnight = TodayText(calendar);
  calendar.Date = {2000, 1, 1};
  EXPECT_EQ(beforeMidnight, "12-31-1999");
  EXPECT_EQ(TodayText(calendar), "01-01-2000");
}

// Only what TodayText could have written on some day: a hand-made date may be anything.
TEST(IsDateText, TakesTheDaysOfTheCalendarAsTodayTextWritesThem) {
  // 1900 is divisible by 100 but not by 400, so it has no February 29, while 2000 has. "1-05-1992
  // " has the right ten characters and fails on its third, a 0 where the hyphen belongs.
  const struct {
    std::string_view text;
    bool date;
  } cases[] = {
      {"03-05-1992", true},  {"12-31-2031", true},  {"02-29-2024", true},  {"02-29-2000", true},
      {"02-29-1900", false}, {"02-30-2026", false}, {"04-31-2026", false}, {"13-01-2026", false},
      {"00-10-2026", false}, {"12-00-2026", false}, {"12-01-92", false},   {"12/01/2026", false},
      {"1-05-1992 ", false}, {"O3-05-1992", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDateText(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace tolvarek
