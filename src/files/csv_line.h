#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvarek {

// One line of a CSV file as RFC 4180 has it: fields separated by commas; a field that holds a
// comma, a double quote, a CR or an LF goes in double quotes, its own double quotes doubled.

// The line, ended with CR LF.
std::string CsvLineOf(std::span<const std::string> fields);

// The fields of a line given without its line end. Quotes that break the rules throw
// HistoryDamage, naming the field (counted from 1).
std::vector<std::string> CsvFieldsOf(std::string_view line);

}  // namespace tolvarek
