#include "textio/today_text.h"

#include <cstddef>

namespace tolvarek {

namespace {

// The lowest digits of value, right-aligned with leading zeros, over count characters from at.
void PutDigits(std::string& text, std::size_t at, std::size_t count, int value) {
  for (std::size_t i = at + count; i > at; --i) {
    text[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::string TodayText(const Calendar& calendar) {
  const CalendarDate today = calendar.Today();
  std::string text = "MM-DD-YYYY";
  PutDigits(text, 0, 2, today.Month);
  PutDigits(text, 3, 2, today.Day);
  PutDigits(text, 6, 4, today.Year);
  return text;
}

}  // namespace tolvarek
