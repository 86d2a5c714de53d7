/*
 * Checks the text of a history line byte for byte, in both directions. Sample results are made
 * into a record and a line, and the line is read back and compared with the record; lines written
 * by hand then show which damage is told, and in what words.
 */
#include "files/history_record.h"

#include <gtest/gtest.h>

#include <string>

#include "files/history_damage.h"
#include "support/sample_run_results.h"

namespace tolvarek {
namespace {

// The sample run, which kept its log, read from a date file whose field holds double quotes.
RunResults SampleRun() {
  RunResults run = SampleRunResults();
  run.DateRead = "\"03-01-1992\"";
  run.LogHandling = 2;
  return run;
}

// Returns "no damage" for a line that reads well, so good and bad lines fit in one table.
std::string DamageOf(std::string_view line) {
  try {
    HistoryRecordOfLine(line);
  } catch (const HistoryDamage& damage) {
    return damage.Description();
  }
  return "no damage";
}

TEST(HistoryRecord, TheHeaderNamesTheColumns) {
  EXPECT_EQ(HistoryHeaderLine(),
            "date_read,date_stored,from,calls,uploads,downloads,comments,pages,bulletins_read,"
            "messages_written,messages_deleted,doors_used,local_logons,log_handling\r\n");
}

TEST(HistoryRecord, ALineOfTheRunInUtf8AndReadBack) {
  RunResults run = SampleRun();
  // The date holds double quotes, so CSV doubles each and encloses the field, which gives three at
  // either end.
  EXPECT_EQ(HistoryLineOf(HistoryRecordOf(run)),
            "\"\"\"03-01-1992\"\"\",03-08-1992,03-01-92,12,3,7,1,0,5,4,2,6,1,2\r\n");
  // Code page 437 letters and box rules as their characters; control codes as the glyphs the
  // board's screen shows, so that no line end gets into a field.
  run.Tally.FromDate = "\x82t\x82,\xcd\n\r\x01";
  // Above 32767, so a count squeezed into 16 bits would show.
  run.Tally.Calls = 40000;
  const HistoryRecord record = HistoryRecordOf(run);
  const std::string line = HistoryLineOf(record);
  EXPECT_EQ(line,
            "\"\"\"03-01-1992\"\"\",03-08-1992,"
            "\"\xc3\xa9t\xc3\xa9,\xe2\x95\x90\xe2\x97\x99\xe2\x99\xaa\xe2\x98\xba\","
            "40000,3,7,1,0,5,4,2,6,1,2\r\n");
  // The CR LF is taken off first, since the reader expects a line without its end.
  EXPECT_EQ(HistoryRecordOfLine(std::string_view(line).substr(0, line.size() - 2)), record);
}

TEST(HistoryRecord, ALineThatIsNoRecordIsTold) {
  struct Case {
    std::string line;
    std::string damage;
  };
  // An empty line still has one field, and a comma at the end opens a fifteenth. Negative numbers
  // pass. The long field has 41 bytes, one more than is quoted, and byte 40 lies inside its é, so
  // the whole letter is left out and 39 bytes are shown.
  const Case cases[] = {
      {"a,b,c,1,2,3,4,5,6,7,8,9,10,-1", "no damage"},
      {"a,b,c,1,2,3,4,5,6,7,8,9,10", "13 fields, not 14"},
      {"a,b,c,1,2,3,4,5,6,7,8,9,10,0,", "15 fields, not 14"},
      {"", "1 fields, not 14"},
      {"a,b,c,1,2,x3,4,5,6,7,8,9,10,0", "downloads is \"x3\", not a whole number"},
      {"a,b,c,1,2,3,4,5,6,7,8,9,,0", "local_logons is \"\", not a whole number"},
      {"a,b,c,+1,2,3,4,5,6,7,8,9,10,0", "calls is \"+1\", not a whole number"},
      {"a,b,c,1 ,2,3,4,5,6,7,8,9,10,0", "calls is \"1 \", not a whole number"},
      {"a,b,c,1,2,3,4,5,6,7,8,9,10,32768", "log_handling is \"32768\", beyond -32768 to 32767"},
      {"a,b,c,99999999999999999999,2,3,4,5,6,7,8,9,10,0",
       "calls is \"99999999999999999999\", beyond -9223372036854775808 to 9223372036854775807"},
      {"a,b,c,1,2,3,4,5,6,7,8,9," + std::string(39, 'x') + "\xc3\xa9" + ",0",
       "local_logons is \"" + std::string(39, 'x') + "...\", not a whole number"},
      {"a,\"b,c,1,2,3,4,5,6,7,8,9,10,0", "field 2 opens a double quote that never closes"},
  };
  for (const Case& c : cases) EXPECT_EQ(DamageOf(c.line), c.damage) << c.line;
}

}  // namespace
}  // namespace tolvarek
