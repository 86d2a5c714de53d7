#include "platform/dos_name.h"

#include <gtest/gtest.h>

namespace tolvarek {
namespace {

TEST(CanonicalDosName, OneSpellingPerFile) {
  const struct {
    std::string_view name;
    std::string_view canonical;
  } cases[] = {
      {"C:\\WORK\\CALLERS.LOG", "C:\\WORK\\CALLERS.LOG"},
      {"c:/work//callers.log", "C:\\WORK\\CALLERS.LOG"},
      {"C:\\WORK\\", "C:\\WORK"},
      {"C:\\", "C:\\"},
      {"C:", "C:\\"},
      {"C:\\\x84x", "C:\\\x84X"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalDosName(c.name), c.canonical) << c.name;
}

TEST(CanonicalParent, IsTheDirectoryAbove) {
  EXPECT_EQ(CanonicalParent("C:\\WORK\\CALLERS.LOG"), "C:\\WORK");
  EXPECT_EQ(CanonicalParent("C:\\WORK"), "C:\\");
  EXPECT_EQ(CanonicalParent("C:\\"), "C:\\");
}

}  // namespace
}  // namespace tolvarek
