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

// The number that count digits from at spell; -1 when one of them is no digit.
int DigitsValue(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int DaysInMonth(int month, int year) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leapYear ? 29 : kDays[month - 1];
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

bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  const int month = DigitsValue(text, 0, 2);
  const int day = DigitsValue(text, 3, 2);
  const int year = DigitsValue(text, 6, 4);
  return month >= 1 && month <= 12 && year >= 0 && day >= 1 && day <= DaysInMonth(month, year);
}

}  // namespace tolvarek
