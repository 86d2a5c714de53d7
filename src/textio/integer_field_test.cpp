/*
 * Feeds a table of field texts to IntegerFieldValue and compares each outcome with a value or an
 * error number, 6 for overflow and 13 for a type mismatch. The rows share no state, since the
 * function works on its argument alone.
 */
#include "textio/integer_field.h"

#include <gtest/gtest.h>

#include "support/raised_error.h"

namespace tolvarek {
namespace {

// The order of the checks decides some rows. 40000% gives 13 because the % test refuses a value
// out of range before the overflow test is reached, while 40000& has no fraction and falls through
// to 6. 111111.6& gives 13: its six integer digits are over the limit of five, but the fraction is
// noted before the magnitude is given up.
TEST(IntegerFieldValue, ValuesAndErrors) {
  const struct {
    std::string_view characters;
    int value;  // when error is 0
    int error = 0;
  } cases[] = {
      {"2", 2},
      {"-32768", -32768},
      {"32767", 32767},
      {"32768", 0, 6},
      {"-32769", 0, 6},
      {"2.0", 2},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"\t9", 9},
      {"\"12\"", 0},
      {" \t\n-7", -7},
      {"+15", 15},
      {"-", 0},
      {".", 0},
      {"1\t2\n3", 123},
      {"-\t4", -4},
      {"1.2.3", 1},
      {"12-3", 12},
      {"000000000000017", 17},
      // Rounding: to the nearest, a half to the even neighbour, exactly in decimal.
      {"1.5", 2},
      {"2.5", 2},
      {"-2.5", -2},
      {"2.5000000000000000000001", 3},
      {"2.4999999999999999999999", 2},
      {".5", 0},
      {".51", 1},
      {"0.05", 0},
      {"32767.4", 32767},
      {"32767.5", 0, 6},
      {"-32768.5", -32768},
      {"-32768.6", 0, 6},
      // Exponents, E or D, either case.
      {"1E3", 1000},
      {"1d2", 100},
      {"25E-1", 2},
      {"35e-1", 4},
      {"1E", 1},
      {"1E+", 1},
      {"1.5E1", 15},
      {"3276.7E1", 32767},
      {"1E5", 0, 6},
      {"0.00001E9", 10000},
      {"1E999999999999", 0, 6},
      {"1E-999999999999", 0},
      {"0E99999", 0},
      // Type marks.
      {"12%", 12},
      {"12.5%", 0, 13},
      {"12.0%", 12},
      {"25E-1%", 0, 13},
      {"40000%", 0, 13},
      {"12.5&", 0, 13},
      {"40000&", 0, 6},
      {"111111.6&", 0, 13},
      {"12.5!", 12},
      {"13.5#", 14},
      {"40000!", 0, 6},
      // Ampersand numbers: 16 bits, no blanks inside.
      {"&H10", 16},
      {"&hff", 255},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&HFFFF", -1},
      {"&H10000", 0, 6},
      {"&H0000000001", 1},
      {"&HG", 0},
      {"&H1G", 1},
      {"&H\t1", 0},
      {"&O17", 15},
      {"&o177777", -1},
      {"&O200000", 0, 6},
      {"&17", 15},
      {"&18", 1},
      {"&", 0},
      {"\t&H20", 32},
      {"&HFFFF%", -1},
  };
  for (const auto& c : cases) {
    int value = 0;
    // An expected error of 0 means that the call returns normally, so an unexpected raise fails
    // here too.
    EXPECT_EQ(RaisedError([&] { value = IntegerFieldValue(c.characters); }), c.error)
        << c.characters;
    // After a raise value still holds its initial 0, so there is nothing to compare.
    if (c.error == 0) {
      EXPECT_EQ(value, c.value) << c.characters;
    }
  }
}

}  // namespace
}  // namespace tolvarek
