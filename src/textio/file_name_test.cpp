/*
 * Runs CheckFileName over tables of names and compares the full name, the error number or the
 * message that comes back, then tests how a full name splits into directory and last component.
 * The check asks a file system about drives and the current directory, so the tests hand it
 * DrivesOnly, which answers those questions and throws on nearly everything else. A refusal
 * arrives as an ErrorCondition, whose code is held against the row.
 */
#include "textio/file_name.h"

#include <gtest/gtest.h>

#include "platform/dos_failure.h"
#include "platform/dos_file_place.h"
#include "support/raised_error.h"
#include "textio/error_number.h"

namespace tolvarek {
namespace {

// Drive C: with the current directory \BBS\; the check needs nothing else of a file system.
class DrivesOnly : public DosFileSystem {
 public:
  char CurrentDrive() const override { return 'C'; }
  // With C: as the one drive, the relative name d:x is refused with 68, while d:\x still passes as
  // D:\X.
  bool DriveExists(char drive) const override { return drive == 'C'; }
  std::string CurrentDirectory(char) const override { return "\\BBS\\"; }
  DosHandle OpenExisting(const std::string&, DosAccess) override { Refuse(); }
  DosHandle Create(const std::string&) override { Refuse(); }
  std::size_t ReadAt(DosHandle, std::uint64_t, std::span<char>) override { Refuse(); }
  std::size_t WriteAt(DosHandle, std::uint64_t, std::span<const char>) override {
    Refuse();
  }
  void Truncate(DosHandle) override { Refuse(); }
  void Commit(DosHandle) override { Refuse(); }
  DosFileFacts FactsOf(DosHandle) override { Refuse(); }
  void Close(DosHandle) override { Refuse(); }
  std::vector<std::string> ListNormalFiles(const std::string&) override { Refuse(); }
  DosFileFacts FactsOf(const std::string&) override { Refuse(); }
  void Remove(const std::string&) override { Refuse(); }
  std::string Rename(const std::string&, const std::string&) override { Refuse(); }
  void CommitDirectory(const std::string&) override { Refuse(); }
  DosFilePlace PlaceOf(const std::string&) override { Refuse(); }
  DosReplacement BeginReplacement(const std::string&, bool) override { Refuse(); }
  std::string FinishReplacement(DosHandle) override { Refuse(); }
  void AbandonReplacement(DosHandle) override {}
  std::string HostPathOf(const std::string& fullName) const override { return fullName; }
  std::string HostPathOfOpenFile(DosHandle) const override { Refuse(); }
  std::string ShortWriteCause(DosHandle) const override { Refuse(); }
  bool TakeLock(const std::string&) override { Refuse(); }
  bool LockHeld(const std::string&) override { Refuse(); }

 private:
  // Being noreturn, it lets the overrides that call it do without a return statement, whatever
  // type they promise.
  [[noreturn]] static void Refuse() { throw DosFault(DosFailure::GeneralFailure); }
};

// A row of two values expects the name to be accepted with wildcards refused, since error then
// stays 0.
struct Case {
  std::string_view name;
  std::string_view fullName;  // empty: the error below
  int error = 0;
  Wildcards wildcards = Wildcards::Refused;
};

TEST(CheckFileName, ShapesAndRefusesNames) {
  // abcdefghijklm shows the shaping: eight letters make the name, the next three the extension,
  // and l and m are dropped. With .txt after it the same name is refused, because its ninth letter
  // has already begun an extension. Some literals are split, as in "\x84\xe1" "c", because a hex
  // escape takes in every hex digit that follows it.
  const Case cases[] = {
      {"callers.log", "C:\\BBS\\CALLERS.LOG"},
      {"c:\\bbs\\work\\callers.log", "C:\\BBS\\WORK\\CALLERS.LOG"},
      {"\\WORK/Callers.Log", "C:\\WORK/CALLERS.LOG"},
      {"abcdefghijklm", "C:\\BBS\\ABCDEFGH.IJK"},
      {"abcdefghijklm.txt", "", 64},
      {"abc.defgh", "C:\\BBS\\ABC.DEF"},
      {"a.b.c", "", 64},
      {"name.", "C:\\BBS\\NAME."},
      {".\\x", "C:\\BBS\\X"},
      {"..\\x", "C:\\X"},
      {"\\..\\x", "", 64},
      {"..\\..\\x", "", 64},
      {"\\a\\..\\..\\x", "", 64},
      {".hidden", "", 64},
      {"...", "", 64},
      {"..x", "", 64},
      {"my file.txt", "C:\\BBS\\MY FILE.TXT"},
      {"a,b", "", 64},
      {"a+b", "", 64},
      {"a;b", "", 64},
      {"a\x01" "b", "", 64},
      {"a<b", "", 64},
      {"a|b", "", 64},
      {"a[b]", "", 64},
      {"\x84\xe1" "c.\x94x", "C:\\BBS\\\x84\xe1" "C.\x94X"},
      {"d:x", "", 68},
      {"d:\\x", "D:\\X"},
      {"c:x:y", "", 64},
      {"COM1:", "", 64},
      {"lpt1:", "", 64},
      {"*.log", "", 64},
      {"call?rs.log", "", 64},
      {"*.log", "C:\\BBS\\*.LOG", 0, Wildcards::Allowed},
      {"w*\\callers.log", "C:\\BBS\\W*\\CALLERS.LOG"},
      {"\\a\\\\b", "C:\\A\\\\B"},
  };
  DrivesOnly drives;
  for (const Case& c : cases) {
    try {
      const std::string fullName = CheckFileName(c.name, c.wildcards, drives);
      // Reached when the name was accepted, so a row that expects an error fails here and shows
      // what came back instead.
      EXPECT_EQ(c.error, 0) << c.name << " gave " << fullName;
      EXPECT_EQ(fullName, c.fullName) << c.name;
    } catch (const ErrorCondition& error) {
      // A row for a good name has error 0, so an unexpected refusal fails here too.
      EXPECT_EQ(error.Code(), c.error) << c.name;
    }
  }
}

// The sysop is told which name was refused and why, the name's code page 437 bytes as UTF-8.
TEST(CheckFileName, SaysWhyItRefusesAName) {
  // Code page 437 draws byte 9 as a circle and byte 84 hex as an a with two dots, hence U+25CB and
  // U+00E4 in the expected texts.
  const struct {
    std::string_view name;
    std::string_view detail;
  } cases[] = {
      {"c:\\bull\\callinformation.clr",
       "c:\\bull\\callinformation.clr: not a DOS name: a part has more than eight characters "
       "before its dot (the ninth begins the extension)"},
      {"a.b.c", "a.b.c: not a DOS name: a part has two dots"},
      {"a+b", "a+b: not a DOS name: it holds +, a character DOS refuses in names"},
      {"a\tb", "a\u25cbb: not a DOS name: it holds control code 9"},
      {"\\..\\x", "\\..\\x: not a DOS name: \"..\" climbs above the root"},
      {".hidden", ".hidden: not a DOS name: a part begins with a dot"},
      {"*.log", "*.log: not a DOS name: it holds a wildcard, * or ?"},
      {"\x84*.log", "\u00e4*.log: not a DOS name: it holds a wildcard, * or ?"},
      {"d:x", "d:x: no such drive: drive C: is the board's directory, and there is no other"},
  };
  DrivesOnly drives;
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedDetail([&] { CheckFileName(c.name, Wildcards::Refused, drives); }), c.detail)
        << c.name;
  }
}

TEST(CheckFileName, FullNamesReachAtMost129Characters) {
  DrivesOnly drives;
  // "C:\" and twelve components of "ABCDEFGH\" make 111; the last component fills up to the limit.
  std::string name = "\\";
  // The name given has 1 + 12 * 9 + 12 + 6 = 127 characters; the C: that the check puts in front
  // makes it 129.
  for (int i = 0; i < 12; ++i) name += "ABCDEFGH\\";
  const std::string fits = name + "ABCDEFGH.TXT" + std::string("\\ABCDE");
  EXPECT_EQ(CheckFileName(fits, Wildcards::Refused, drives).size(), 129u);
  try {
    // The sixth letter leaves the last component a good 8.3 name, so the length alone is what
    // refuses it.
    CheckFileName(fits + "F", Wildcards::Refused, drives);
    ADD_FAILURE() << "130 characters accepted";
  } catch (const ErrorCondition& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::BadFileName);
  }
}

TEST(FullNameParts, SplitAtTheLastSeparator) {
  EXPECT_EQ(DirectoryPart("C:\\BBS\\WORK\\CALLERS.LOG"), "C:\\BBS\\WORK\\");
  EXPECT_EQ(LastComponent("C:\\BBS\\WORK\\CALLERS.LOG"), "CALLERS.LOG");
  // A slash separates components just as a backslash does.
  EXPECT_EQ(LastComponent("C:\\BBS/X"), "X");
}

}  // namespace
}  // namespace tolvarek
