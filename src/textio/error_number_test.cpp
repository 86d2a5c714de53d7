/*
 * Checks the fixed texts that ErrorText gives for error numbers, and its answer for numbers that
 * have none.
 */
#include "textio/error_number.h"

#include <gtest/gtest.h>

namespace tolvarek {
namespace {

TEST(ErrorText, NamesEveryNumberTheRuntimeRaises) {
  struct Case {
    int number;
    std::string_view text;
  };
  const Case cases[] = {
      {5, "Illegal function call"}, {6, "Overflow"},          {13, "Type mismatch"},
      {52, "Bad file name or number"}, {53, "File not found"}, {55, "File already open"},
      {61, "Disk full"},            {62, "Input past end of file"}, {64, "Bad file name"},
      {71, "Disk not ready"},       {75, "Path/File access error"}, {76, "Path not found"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.number), c.text) << c.number;
}

TEST(ErrorText, NumbersWithoutTextAreUnprintable) {
  // None of these is an ErrorNumber. ErrorText takes a plain int, so it must have an answer for
  // them too.
  for (int number : {0, 1, 7, 154, 255}) EXPECT_EQ(ErrorText(number), "Unprintable error");
}

}  // namespace
}  // namespace tolvarek
