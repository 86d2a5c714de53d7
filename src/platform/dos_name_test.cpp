/*
 * Checks the DOS name rules by example: the one spelling of full names, the directory above, and
 * which names are refused and why. The expected faults also fix the order in which FaultOfDosName
 * looks, since a name with several faults must report a particular one.
 */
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
  // The row with byte \x84 shows that only a to z change case: the byte stays while the x after it
  // becomes X.
  for (const auto& c : cases) EXPECT_EQ(CanonicalDosName(c.name), c.canonical) << c.name;
}

TEST(CanonicalParent, IsTheDirectoryAbove) {
  EXPECT_EQ(CanonicalParent("C:\\WORK\\CALLERS.LOG"), "C:\\WORK");
  EXPECT_EQ(CanonicalParent("C:\\WORK"), "C:\\");
  // The root is its own parent, so a loop that climbs by CanonicalParent must stop there itself.
  EXPECT_EQ(CanonicalParent("C:\\"), "C:\\");
}

TEST(IsDosName, RefusesWhatADirectoryCannotHold) {
  EXPECT_TRUE(IsDosName("CALLBACK.LOG"));
  EXPECT_TRUE(IsDosName("\x9a\xff"));
  EXPECT_FALSE(IsDosName("*.LOG"));
  EXPECT_FALSE(IsDosName("A?.LOG"));
  // The length is given because a view made from the bare literal would end at the zero byte and
  // hold just "A", a valid name.
  EXPECT_FALSE(IsDosName(std::string_view("A\0B", 3)));
  EXPECT_FALSE(IsDosName("FOO."));
}

// The row ".." begins with a dot and has two; the leading dot is the fault reported.
TEST(FaultOfDosName, SaysWhatIsWrong) {
  using enum DosNameFault;
  const struct {
    std::string_view name;
    DosNameFault fault;
  } cases[] = {
      {"CALLINFO.CLR", None},
      {"A.B", None},
      {"bulletin", None},
      {"", Empty},
      {"bulletins", LongName},
      {"longname9.txt", LongName},
      {"callback.logs", LongExtension},
      {"work.", EndsWithDot},
      {".profile", BeginsWithDot},
      {"..", BeginsWithDot},
      {"a.b.c", TwoDots},
      {"a+b", RefusedCharacter},
      {"far too long, really", RefusedCharacter},  // the comma is named before the length
      {"tab\there", RefusedCharacter},
      {"*.log", Wildcard},
      {"work/x", Separator},
  };
  for (const auto& c : cases) EXPECT_EQ(FaultOfDosName(c.name), c.fault) << c.name;
}

// The name check's eleven characters, and control codes; spaces and codes 128 to 255 are names'.
TEST(IsRefusedInDosName, TheElevenAndControlCodes) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    // The expectation tests the int and not c, so it does not depend on whether char is signed.
    const bool refused =
        code < 32 || std::string_view("\"+,:;<=>[]|").find(c) != std::string_view::npos;
    EXPECT_EQ(IsRefusedInDosName(c), refused) << code;
  }
}

}  // namespace
}  // namespace tolvarek
