#pragma once

#include "platform/calendar.h"

namespace tolvarek {

// A calendar for tests: always the day it is told.
class FixedCalendar : public Calendar {
 public:
  explicit FixedCalendar(CalendarDate today) : today_(today) {}

  CalendarDate Today() const override { return today_; }

 private:
  CalendarDate today_;
};

}  // namespace tolvarek
