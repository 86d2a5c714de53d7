/*
 * Turns the results of a run into a record, a record into a CSV line, and a line back into a
 * record. The header, the writing and the reading each lay out the columns for themselves in one
 * shared order: three texts, the counts in the order of kCounters, then the log handling. A change
 * to the columns must be made in all of them, and files with the former header are then refused.
 */
#include "files/history_record.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

#include "files/csv_line.h"
#include "files/history_damage.h"
#include "platform/cp437.h"

namespace tolvarek {

namespace {

constexpr std::array<std::string_view, 3> kTextColumns{"date_read", "date_stored", "from"};
constexpr std::string_view kLogHandlingColumn = "log_handling";
// 3 texts, 10 counts and the log handling make 14.
constexpr std::size_t kColumns = kTextColumns.size() + kCounters.size() + 1;

// At most this much of a field is quoted in a message: a line may be as long as the date file.
constexpr std::size_t kMostShown = 40;

std::vector<std::string> FieldsOf(const HistoryRecord& record) {
  std::vector<std::string> fields{record.DateRead, record.DateStored, record.From};
  for (const std::int64_t count : record.Counts) fields.push_back(std::to_string(count));
  fields.push_back(std::to_string(record.LogHandling));
  return fields;
}

// A field as a message quotes it, cut short at a character's start.
std::string Shown(std::string_view field) {
  if (field.size() <= kMostShown) return std::string(field);
  // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to where that
  // character starts. With 39 letters and then a two-byte é, byte 40 is the second half of the é,
  // and the cut falls at 39.
  std::size_t cut = kMostShown;
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
  return std::string(field.substr(0, cut)) + "...";
}

// The whole field must be the number: from_chars takes neither a leading space nor a plus sign,
// and the check of where it stopped refuses what follows the digits, as in "1 ". An empty field is
// refused too.
template <typename Number>
Number WholeNumber(std::string_view field, std::string_view column) {
  Number number{};
  const char* const end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, number);
  if (error == std::errc() && stop == end) return number;
  const std::string what = std::string(column) + " is \"" + Shown(field) + "\", ";
  if (error == std::errc::result_out_of_range)
    throw HistoryDamage(what + "beyond " + std::to_string(std::numeric_limits<Number>::min()) +
                        " to " + std::to_string(std::numeric_limits<Number>::max()));
  throw HistoryDamage(what + "not a whole number");
}

}  // namespace

HistoryRecord HistoryRecordOf(const RunResults& results) {
  HistoryRecord record{Cp437ToUtf8(results.DateRead), Cp437ToUtf8(results.DateStored),
                       Cp437ToUtf8(results.Tally.FromDate)};
  // Each counter points to its member of the tally, so the counts come out in the column order of
  // the header.
  for (std::size_t i = 0; i < kCounters.size(); ++i)
    record.Counts[i] = results.Tally.*kCounters[i].Count;
  record.LogHandling = results.LogHandling;
  return record;
}

const std::string& HistoryHeaderLine() {
  // Built on the first call and kept, so the reference returned stays good until the program ends.
  static const std::string header = [] {
    std::vector<std::string> names(kTextColumns.begin(), kTextColumns.end());
    for (const Counter& counter : kCounters) names.emplace_back(counter.Key);
    names.emplace_back(kLogHandlingColumn);
    return CsvLineOf(names);
  }();
  return header;
}

std::string HistoryLineOf(const HistoryRecord& record) {
  return CsvLineOf(FieldsOf(record));
}

HistoryRecord HistoryRecordOfLine(std::string_view line) {
  const std::vector<std::string> fields = CsvFieldsOf(line);
  // Checked before any field is taken by its index below.
  if (fields.size() != kColumns)
    throw HistoryDamage(std::to_string(fields.size()) + " fields, not " + std::to_string(kColumns));
  HistoryRecord record{fields[0], fields[1], fields[2]};
  for (std::size_t i = 0; i < kCounters.size(); ++i)
    record.Counts[i] = WholeNumber<std::int64_t>(fields[kTextColumns.size() + i], kCounters[i].Key);
  // Read as 16 bits, so 32768 is refused here though a count may hold it.
  record.LogHandling = WholeNumber<std::int16_t>(fields.back(), kLogHandlingColumn);
  return record;
}

}  // namespace tolvarek
