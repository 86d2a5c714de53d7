/*
 * Checks the summary as exact text, not through a JSON parser, so key order, indentation and
 * commas are fixed here as well as values. Each test starts from SampleRunResults and changes at
 * most a field or two of its own copy.
 */
#include "files/json_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sample_run_results.h"

namespace tolvarek {
namespace {

TEST(JsonSummaryOf, TheRunsResultsUnderTheirKeys) {
  // Backslashes are doubled twice, once for C++ and once for JSON: four in this source are two in
  // the summary and one in the DOS name.
  EXPECT_EQ(JsonSummaryOf(SampleRunResults()),
            "{\n"
            "  \"version\": 1,\n"
            "  \"board_name\": \"Harbour Lights\",\n"
            "  \"node\": \"1\",\n"
            "  \"from\": \"03-01-92\",\n"
            "  \"date_stored\": \"03-08-1992\",\n"
            "  \"log_handling\": 0,\n"
            "  \"counts\": {\n"
            "    \"calls\": 12,\n"
            "    \"uploads\": 3,\n"
            "    \"downloads\": 7,\n"
            "    \"comments\": 1,\n"
            "    \"pages\": 0,\n"
            "    \"bulletins_read\": 5,\n"
            "    \"messages_written\": 4,\n"
            "    \"messages_deleted\": 2,\n"
            "    \"doors_used\": 6,\n"
            "    \"local_logons\": 1\n"
            "  },\n"
            "  \"files_written\": [\n"
            "    \"C:\\\\BULLETIN\\\\CALLINFO.CLR\",\n"
            "    \"C:\\\\BULLETIN\\\\CALLINFO.BBS\",\n"
            "    \"C:\\\\WORK\\\\CALLBACK.LOG\",\n"
            "    \"C:\\\\TOLVAREK.DTE\"\n"
            "  ]\n"
            "}\n");
}

TEST(JsonSummaryOf, EveryTextEscapedAndInUtf8) {
  struct Case {
    std::string cp437;
    std::string json;
  };
  // The control code case gives its length, 8, because its first byte is a null: built from the
  // bare literal, the string would be empty. 0x7f is expected escaped as well, and 0xff as a
  // no-break space, not a plain one.
  const Case cases[] = {
      {"", "\"\""},
      {"Tom \"&\" Jerry's", "\"Tom \\\"&\\\" Jerry's\""},
      {"C:\\BBS\\", "\"C:\\\\BBS\\\\\""},
      {std::string("\x00\x01\x09\x0a\x0d\x1b\x1f\x7f", 8),
       "\"\\u0000\\u0001\\u0009\\u000a\\u000d\\u001b\\u001f\\u007f\""},
      {"\x80\x82\x9a\xab\xc4\xcd\xe1\xe6\xfe\xff",
       "\"\xc3\x87\xc3\xa9\xc3\x9c\xc2\xbd\xe2\x94\x80\xe2\x95\x90\xc3\x9f\xc2\xb5\xe2\x96\xa0"
       "\xc2\xa0\""},
      {"<script>", "\"<script>\""},
  };
  for (const Case& c : cases) {
    RunResults run = SampleRunResults();
    run.BoardName = c.cp437;
    const std::string json = JsonSummaryOf(run);
    // The line end before the key and the comma after the value pin the whole member, so stray
    // characters on either side of the text fail the case.
    EXPECT_NE(json.find("\n  \"board_name\": " + c.json + ",\n"), std::string::npos) << json;
  }
  RunResults run = SampleRunResults();
  run.FilesWritten.clear();
  EXPECT_NE(JsonSummaryOf(run).find("\"files_written\": []\n}"), std::string::npos);
}

}  // namespace
}  // namespace tolvarek
