/*
 * Maps runtime error numbers to fixed message texts through one constant table, which also serves
 * the exception's what().
 */
#include "textio/error_number.h"

#include <array>
#include <utility>

namespace tolvarek {

namespace {

// The size must equal the number of rows: a spare element would be value-initialized to number 0
// with an empty text.
constexpr std::array<std::pair<int, std::string_view>, 20> kErrorTexts{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {25, "Device fault"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

std::string_view ErrorText(int number) {
  for (const auto& [code, text] : kErrorTexts) {
    if (code == number) return text;
  }
  return "Unprintable error";
}

// data() is NUL-terminated here only because ErrorText returns views of whole string literals,
// which also outlive the exception.
const char* ErrorCondition::what() const noexcept { return ErrorText(Code()).data(); }

}  // namespace tolvarek
