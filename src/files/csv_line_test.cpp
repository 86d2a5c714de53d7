/*
 * Checks the CSV functions in both directions from tables of cases. The first test writes fields,
 * compares the exact line and reads the same fields back. The second only reads, through Outcome,
 * which turns either the fields or the refusal into text so that good and bad lines share one
 * table.
 */
#include "files/csv_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/history_damage.h"

namespace tolvarek {
namespace {

// What the line says, or what is wrong with it.
std::string Outcome(std::string_view line) {
  try {
    const std::vector<std::string> fields = CsvFieldsOf(line);
    std::string shown;
    // Brackets make empty fields visible: a,"", shows as [a][][].
    for (const std::string& field : fields) shown += "[" + field + "]";
    return shown;
  } catch (const HistoryDamage& damage) {
    return damage.Description();
  }
}

TEST(CsvLine, QuotedWhereAFieldNeedsItAndReadBack) {
  struct Case {
    std::vector<std::string> fields;
    std::string line;
  };
  // A single empty field writes nothing but the line end, and must come back as one field, not as
  // none.
  const Case cases[] = {
      {{"03-01-1992", "12", "0"}, "03-01-1992,12,0\r\n"},
      {{"", "", ""}, ",,\r\n"},
      {{""}, "\r\n"},
      {{"Tom, Jerry"}, "\"Tom, Jerry\"\r\n"},
      {{"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x\r\n"},
      {{"\"", "a"}, "\"\"\"\",a\r\n"},
      {{"two\r\nlines"}, "\"two\r\nlines\"\r\n"},
      {{"lf\nonly", "cr\ronly"}, "\"lf\nonly\",\"cr\ronly\"\r\n"},
      {{" spaced ", "\xc3\xa9t\xc3\xa9 \xe2\x95\x90"},
       " spaced ,\xc3\xa9t\xc3\xa9 \xe2\x95\x90\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvLineOf(c.fields), c.line);
    // CsvFieldsOf wants the line without its end, so the two characters CR LF are taken off.
    EXPECT_EQ(CsvFieldsOf(std::string_view(c.line).substr(0, c.line.size() - 2)), c.fields)
        << c.line;
  }
}

TEST(CsvLine, QuotesOutsideTheRulesAreNamedByField) {
  struct Case {
    std::string line;
    std::string outcome;
  };
  // In the last case a space stands before the quote, so the field is read as a plain one and its
  // quote is refused.
  const Case cases[] = {
      {"a,\"b\"\"c\",d", "[a][b\"c][d]"},
      {"a,\"\",", "[a][][]"},
      {"a,\"open", "field 2 opens a double quote that never closes"},
      {"\"a\"\"", "field 1 opens a double quote that never closes"},
      {"a,\"b\"c", "field 2 has more after its closing double quote"},
      {"a,b,c\"d\"", "field 3 holds a double quote but does not begin with one"},
      {" \"a\"", "field 1 holds a double quote but does not begin with one"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.line), c.outcome) << c.line;
}

}  // namespace
}  // namespace tolvarek
