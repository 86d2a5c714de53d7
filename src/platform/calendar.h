/*
 * Supplies today's date through an interface that any source can implement.
 */
#pragma once

namespace tolvarek {

struct CalendarDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual CalendarDate Today() const = 0;
};

}  // namespace tolvarek
