// The value of an integer field over arbitrary characters. Whatever the characters, the parser
// gives a value or error 6 or 13, nothing else. For the numbers that can be valued exactly in a
// second way (an ampersand number, or a decimal one of at most 18 significant digits and an
// exponent of at most 30), the value and the error are checked against that: a decimal number
// is valued by the C library and rounded to the nearest integer, a half to the even one.

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "support/fuzz_check.h"
#include "textio/error_number.h"
#include "textio/integer_field.h"

namespace tolvarek {
namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr std::size_t kMostSignificantDigits = 18;
constexpr int kLargestExponent = 30;

// A value or the number of the error that valuing the characters raises.
struct FieldValue {
  std::int16_t Value = 0;
  int Error = 0;
  bool operator==(const FieldValue&) const = default;
};

FieldValue Parsed(std::string_view characters) {
  try {
    return {IntegerFieldValue(characters), 0};
  } catch (const ErrorCondition& error) {
    return {0, error.Code()};
  }
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// The characters of a field with tabs and LFs passed over, and the end as -1.
class Characters {
 public:
  explicit Characters(std::string_view text) : text_(text) {}
  int Peek() {
    while (at_ < text_.size() && (text_[at_] == '\t' || text_[at_] == '\n')) ++at_;
    return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1;
  }
  bool TakeAnyOf(std::string_view set) {
    const int c = Peek();
    if (c < 0 || set.find(static_cast<char>(c)) == std::string_view::npos) return false;
    ++at_;
    return true;
  }
  std::string TakeDigits() {
    std::string digits;
    while (IsDigit(Peek())) digits.push_back(text_[at_++]);
    return digits;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

FieldValue AmpersandReference(std::string_view rest) {
  int base = 8;
  if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'h')) base = 16;
  if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'h' || rest[0] == 'O' || rest[0] == 'o')) {
    rest.remove_prefix(1);
  }
  long value = 0;
  for (char c : rest) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    if (value > 0xFFFF) return {0, kOverflow};
  }
  return {static_cast<std::int16_t>(static_cast<std::uint16_t>(value)), 0};
}

std::size_t SignificantDigits(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  return digits.find_last_not_of('0') - first + 1;
}

// Nothing where this second way cannot value the number exactly.
std::optional<FieldValue> DecimalReference(std::string_view characters) {
  Characters in(characters);
  std::string number;
  if (in.TakeAnyOf("-")) {
    number = "-";
  } else {
    in.TakeAnyOf("+");
  }
  const std::string whole = in.TakeDigits();
  std::string fraction;
  if (in.TakeAnyOf(".")) fraction = in.TakeDigits();
  if (whole.empty() && fraction.empty()) return FieldValue{};
  std::string exponent;
  if (in.TakeAnyOf("EeDd")) {
    if (in.TakeAnyOf("-")) {
      exponent = "-";
    } else {
      in.TakeAnyOf("+");
    }
    const std::string exponentDigits = in.TakeDigits();
    // An exponent letter without digits may or may not belong to the number; leave it alone.
    if (exponentDigits.empty() || exponentDigits.size() > 2) return std::nullopt;
    exponent += exponentDigits;
  }
  if (SignificantDigits(whole + fraction) > kMostSignificantDigits) return std::nullopt;
  if (!exponent.empty() && std::abs(std::atoi(exponent.c_str())) > kLargestExponent) {
    return std::nullopt;
  }
  number +=
      (whole.empty() ? "0" : whole) + "." + fraction + "e" + (exponent.empty() ? "0" : exponent);

  const long double value = std::strtold(number.c_str(), nullptr);
  const long double rounded = std::nearbyintl(value);
  const bool hadFraction = rounded != value;
  const bool inRange = rounded >= -32768.0L && rounded <= 32767.0L;
  const int typeMark = in.Peek();
  if (typeMark == '%' && (hadFraction || !inRange)) return FieldValue{0, kTypeMismatch};
  if (typeMark == '&' && hadFraction) return FieldValue{0, kTypeMismatch};
  if (!inRange) return FieldValue{0, kOverflow};
  return FieldValue{static_cast<std::int16_t>(rounded), 0};
}

std::optional<FieldValue> Reference(std::string_view characters) {
  const std::size_t start = characters.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return FieldValue{};
  if (characters[start] == '&') return AmpersandReference(characters.substr(start + 1));
  return DecimalReference(characters.substr(start));
}

void CheckIntegerField(std::string_view characters) {
  const FieldValue parsed = Parsed(characters);
  Expect(parsed.Error == 0 || parsed.Error == kOverflow || parsed.Error == kTypeMismatch,
         "an integer field raises an error other than 6 and 13");
  if (const std::optional<FieldValue> expected = Reference(characters)) {
    Expect(parsed == *expected, "an integer field's value differs from the exact value");
  }
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::fesetround(FE_TONEAREST);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::CheckIntegerField({reinterpret_cast<const char*>(data), size});
  return 0;
}
