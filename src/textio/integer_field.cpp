#include "textio/integer_field.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "textio/error_number.h"
#include "textio/text.h"

namespace tolvarek {

namespace {

constexpr std::uint32_t kLargestUnsigned16 = 0xFFFF;
constexpr std::int32_t kLowest = -32768;
constexpr std::int32_t kHighest = 32767;
// Decimal exponents beyond this give 0 or overflow anyway; clamping keeps the arithmetic small.
constexpr std::int64_t kExponentClamp = 1'000'000;
// A value with more integer digits than this is out of range whatever they are.
constexpr std::int64_t kMostIntegerDigits = 5;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit, -1 for any other character.
int DigitValue(char c) {
  const char upper = UpperCaseByte(c);
  if (IsDigit(upper)) return upper - '0';
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// An ampersand number, from the character after the ampersand.
std::int16_t AmpersandValue(std::string_view rest) {
  int base = 8;
  const char letter = rest.empty() ? '\0' : UpperCaseByte(rest.front());
  if (letter == 'H' || letter == 'O') {
    base = letter == 'H' ? 16 : 8;
    rest.remove_prefix(1);
  }
  std::uint32_t value = 0;
  for (char c : rest) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > kLargestUnsigned16) Raise(ErrorNumber::Overflow);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// Walks the characters of a decimal number, passing over the tabs and LFs between them.
class DecimalCursor {
 public:
  explicit DecimalCursor(std::string_view characters) : characters_(characters) {}
  char Peek() {
    while (at_ < characters_.size() && (characters_[at_] == '\t' || characters_[at_] == '\n'))
      ++at_;
    return at_ < characters_.size() ? characters_[at_] : '\0';
  }
  void Advance() { ++at_; }
  bool Take(char c) {
    if (UpperCaseByte(Peek()) != c) return false;
    Advance();
    return true;
  }

 private:
  std::string_view characters_;
  std::size_t at_ = 0;
};

// A decimal number as its significant digits d1 d2 ... and the place of the decimal point:
// the value is 0.d1d2... times 10 to the power PointPlace.
struct DecimalNumber {
  bool Negative = false;
  std::string Digits;
  std::int64_t PointPlace = 0;
};

std::int64_t ReadExponent(DecimalCursor& cursor) {
  const bool negative = cursor.Take('-');
  if (!negative) cursor.Take('+');
  std::int64_t exponent = 0;
  while (IsDigit(cursor.Peek())) {
    exponent = std::min(exponent * 10 + (cursor.Peek() - '0'), kExponentClamp);
    cursor.Advance();
  }
  return negative ? -exponent : exponent;
}

DecimalNumber ReadDecimal(DecimalCursor& cursor) {
  DecimalNumber number;
  number.Negative = cursor.Take('-');
  if (!number.Negative) cursor.Take('+');
  for (; IsDigit(cursor.Peek()); cursor.Advance()) {
    if (number.Digits.empty() && cursor.Peek() == '0') continue;
    number.Digits.push_back(cursor.Peek());
    ++number.PointPlace;
  }
  if (cursor.Take('.')) {
    for (; IsDigit(cursor.Peek()); cursor.Advance()) {
      if (number.Digits.empty() && cursor.Peek() == '0') {
        --number.PointPlace;
      } else {
        number.Digits.push_back(cursor.Peek());
      }
    }
  }
  if (cursor.Take('E') || cursor.Take('D')) number.PointPlace += ReadExponent(cursor);
  return number;
}

// The number rounded to an integer, a half to the even one, and whether it had a fraction;
// a magnitude too large for any 16-bit value comes back as kHighest + 1.
struct RoundedNumber {
  std::int32_t Value = 0;
  bool HadFraction = false;
};

RoundedNumber Round(const DecimalNumber& number) {
  if (number.Digits.empty()) return {};
  const std::size_t integerDigits =
      static_cast<std::size_t>(std::max<std::int64_t>(number.PointPlace, 0));
  const std::string_view fraction =
      std::string_view(number.Digits).substr(std::min(integerDigits, number.Digits.size()));
  const bool hadFraction = fraction.find_first_not_of('0') != std::string_view::npos;
  if (number.PointPlace > kMostIntegerDigits) return {kHighest + 1, hadFraction};
  std::int32_t magnitude = 0;
  for (std::size_t i = 0; i < integerDigits; ++i) {
    magnitude = magnitude * 10 + (i < number.Digits.size() ? number.Digits[i] - '0' : 0);
  }
  // The first digit after the point is 0 when the point stands before leading zeros.
  const char firstFractionDigit =
      number.PointPlace < 0 || fraction.empty() ? '0' : fraction.front();
  const bool beyondHalf =
      fraction.size() > 1 && fraction.find_first_not_of('0', 1) != std::string_view::npos;
  const bool roundUp =
      firstFractionDigit > '5' || (firstFractionDigit == '5' && (beyondHalf || magnitude % 2 == 1));
  if (roundUp) ++magnitude;
  return {number.Negative ? -magnitude : magnitude, hadFraction};
}

}  // namespace

std::int16_t IntegerFieldValue(std::string_view characters) {
  const std::size_t start = characters.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return 0;
  if (characters[start] == '&') return AmpersandValue(characters.substr(start + 1));

  DecimalCursor cursor(characters.substr(start));
  const RoundedNumber number = Round(ReadDecimal(cursor));
  const bool inRange = number.Value >= kLowest && number.Value <= kHighest;
  const char typeMark = cursor.Peek();
  if (typeMark == '%' && (number.HadFraction || !inRange)) Raise(ErrorNumber::TypeMismatch);
  if (typeMark == '&' && number.HadFraction) Raise(ErrorNumber::TypeMismatch);
  if (!inRange) Raise(ErrorNumber::Overflow);
  return static_cast<std::int16_t>(number.Value);
}

}  // namespace tolvarek
