#pragma once

#include "platform/calendar.h"

namespace tolvarek {

// Today as the host's clock and time zone give it.
class Win32Calendar : public Calendar {
 public:
  CalendarDate Today() const override;
};

}  // namespace tolvarek
