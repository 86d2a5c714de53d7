#pragma once

#include <cstdint>
#include <string_view>

namespace tolvarek {

// The value of the characters of an integer field: leading spaces, tabs and LFs skipped; &H
// hexadecimal, &O or & octal (16 bits, &H8000 to &HFFFF being -32768 to -1); otherwise decimal
// with sign, fraction and exponent (E or D), tabs and LFs ignored between its characters, rounded
// to the nearest integer, a half to the even one. The number ends at the first character that
// cannot continue it; no number at all is 0. One type mark may follow: % refuses a fraction or a
// value out of range, & a fraction (error 13); ! and # change nothing. Error 6 for a value
// outside -32768 to 32767.
std::int16_t IntegerFieldValue(std::string_view characters);

}  // namespace tolvarek
