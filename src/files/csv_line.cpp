/*
 * Turns fields into one CSV line and a line back into its fields. Reading walks a single position
 * through the line: CsvFieldsOf looks at the character there to choose QuotedField or PlainField,
 * and the chosen one leaves the position on the next comma or at the line's end. Both stop through
 * Refuse, which throws, so no partial list is returned.
 */
#include "files/csv_line.h"

#include <algorithm>

#include "files/history_damage.h"

namespace tolvarek {

namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

// Spaces alone call for no quotes; PlainField keeps them as they are.
bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendQuoted(std::string& line, std::string_view field) {
  line += kQuote;
  for (const char c : field) {
    if (c == kQuote) line += kQuote;
    line += c;
  }
  line += kQuote;
}

[[noreturn]] void Refuse(std::size_t field, std::string_view what) {
  throw HistoryDamage("field " + std::to_string(field) + " " + std::string(what));
}

// A quoted field from its opening quote at `at`; `at` ends after its closing quote.
std::string QuotedField(std::string_view line, std::size_t& at, std::size_t number) {
  std::string field;
  ++at;
  // A round takes the text up to the next quote. A second quote right after it stands for one
  // quote in the field, and the loop goes on: "b""c" gives b, then the quote, then c.
  for (;;) {
    const std::size_t quote = line.find(kQuote, at);
    if (quote == std::string_view::npos) Refuse(number, "opens a double quote that never closes");
    field.append(line.substr(at, quote - at));
    at = quote + 1;
    if (at >= line.size() || line[at] != kQuote) break;
    field += kQuote;
    ++at;
  }
  if (at < line.size() && line[at] != kComma)
    Refuse(number, "has more after its closing double quote");
  return field;
}

std::string PlainField(std::string_view line, std::size_t& at, std::size_t number) {
  // Without another comma, find gives npos and min turns it into the line's end. After a trailing
  // comma `at` is already there, which gives an empty field.
  const std::size_t end = std::min(line.find(kComma, at), line.size());
  const std::string_view field = line.substr(at, end - at);
  if (field.find(kQuote) != std::string_view::npos)
    Refuse(number, "holds a double quote but does not begin with one");
  at = end;
  return std::string(field);
}

}  // namespace

std::string CsvLineOf(std::span<const std::string> fields) {
  std::string line;
  for (const std::string& field : fields) {
    // Comparing addresses finds the first field, even when later ones hold equal text.
    if (&field != fields.data()) line += kComma;
    if (NeedsQuotes(field)) {
      AppendQuoted(line, field);
    } else {
      line += field;
    }
  }
  line += "\r\n";
  return line;
}

std::vector<std::string> CsvFieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t number = fields.size() + 1;
    const bool quoted = at < line.size() && line[at] == kQuote;
    fields.push_back(quoted ? QuotedField(line, at, number) : PlainField(line, at, number));
    // The end is tested before the comma is skipped, so "a," goes round once more for its empty
    // last field, and an empty line gives one empty field.
    if (at >= line.size()) return fields;
    ++at;  // the comma
  }
}

}  // namespace tolvarek
