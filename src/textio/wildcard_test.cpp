/*
 * Runs one table of patterns and names through MatchesWildcard and names both in a failure.
 */
#include "textio/wildcard.h"

#include <gtest/gtest.h>

namespace tolvarek {
namespace {

TEST(MatchesWildcard, MatchesAsDosDoes) {
  // Names are compared padded with spaces to 8 and 3 characters. So "A?" matches "A", the ?
  // meeting a space, but "?B" fails on "B", whose second character is a space. "*" fills the name
  // part alone and leaves the extension as three spaces, which LOG does not match.
  const struct {
    std::string_view pattern;
    std::string_view name;
    bool matches;
  } cases[] = {
      {"CALLERS.LOG", "CALLERS.LOG", true},
      {"CALLERS.LOG", "CALLERS.LOX", false},
      {"CALLERS.LOG", "CALLERS", false},
      {"*.*", "CALLERS.LOG", true},
      {"*.*", "README", true},
      {"*", "README", true},
      {"*", "CALLERS.LOG", false},
      {"*.", "README", true},
      {"*.LOG", "CALLBACK.LOG", true},
      {"*.LOG", "CALLBACK.BBS", false},
      {"CALL*.LOG", "CALLERS.LOG", true},
      {"CALL*.LOG", "CALL.LOG", true},
      {"CALL*.LOG", "CAL.LOG", false},
      {"*ERS.LOG", "NEWS.LOG", true},  // what follows "*" in its part is ignored
      {"CALLERS.*", "CALLERS", true},
      {"CALLERS.L*", "CALLERS.LOG", true},
      {"A?.LOG", "AB.LOG", true},
      {"A?.LOG", "A.LOG", true},
      {"A?.LOG", "ABC.LOG", false},
      {"?B.LOG", "B.LOG", false},
      {"NEWS.?", "NEWS", true},
      {"NEWS.?", "NEWS.1", true},
      {"????????.???", "CALLBACK.LOG", true},
      {"\x84*.*", "\x84ND.TXT", true},
      {"", "CALLERS.LOG", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace tolvarek
