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

}  // namespace
}  // namespace tolvarek
