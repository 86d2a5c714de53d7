#pragma once

#include "platform/calendar.h"

namespace tolvarek {

// A calendar that is always the day it is told: a date the sysop gives, and the tests' day.
class FixedCalendar : public Calendar {
 public:
  explicit FixedCalendar(CalendarDate today) : today_(today) {}

  CalendarDate Today() const override { return today_; }

 private:
  CalendarDate today_;
};

}  // namespace tolvarek
