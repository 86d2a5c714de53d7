#include "platform/posix/host_name.h"

#include <gtest/gtest.h>

namespace tolvarek {
namespace {

TEST(DosNameOfHostName, ShowsWhatDosCanSeeAndHidesTheRest) {
  struct Case {
    std::string_view hostName;
    std::optional<std::string> dosName;
  };
  const Case cases[] = {
      {"callers.log", "CALLERS.LOG"},
      {"Work", "WORK"},
      {"M\u00fcller.txt", "M\x81LLER.TXT"},  // only a to z change case
      {"M\u00dcLLER.TXT", "M\x9aLLER.TXT"},
      {"MY FILE.TXT", "MY FILE.TXT"},  // DOS takes spaces
      {"A~1.$$$", "A~1.$$$"},
      {"12345678.123", "12345678.123"},
      {"123456789", std::nullopt},     // name part too long
      {"callers.text", std::nullopt},  // extension too long
      {".hidden", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"trailing.", std::nullopt},
      {"a.b.c", std::nullopt},
      {"semi;colon", std::nullopt},
      {"plus+", std::nullopt},
      {"star*", std::nullopt},
      {"back\\sl", std::nullopt},
      {"tab\tx", std::nullopt},
      {"\u4e2d.txt", std::nullopt},  // no code page 437 byte
      {"bad\xff", std::nullopt},     // not UTF-8
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DosNameOfHostName(c.hostName), c.dosName) << c.hostName;
}

}  // namespace
}  // namespace tolvarek
