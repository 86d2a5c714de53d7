/*
 * Pins down how host file names map to DOS names. The first test converts single names, the second
 * splits full paths into components, and the third feeds a directory listing to the collection
 * that decides which host file answers to a DOS name when several compete.
 */
#include "platform/host_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvarek {
namespace {

TEST(DosNameOfHostName, ShowsWhatDosCanSeeAndHidesTheRest) {
  struct Case {
    std::string_view hostName;
    std::optional<std::string> dosName;
  };
  // Expected names are code page 437 bytes: ü is 0x81 and Ü is 0x9A, so the two Müller rows stay
  // different DOS names.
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

TEST(ComponentsOnHostDrive, SplitsNamesOnDriveCOnly) {
  using Components = std::vector<std::string>;
  EXPECT_EQ(ComponentsOnHostDrive("C:\\WORK\\CALLERS.LOG"), (Components{"WORK", "CALLERS.LOG"}));
  EXPECT_EQ(ComponentsOnHostDrive("C:/WORK//X."), (Components{"WORK", "X"}));
  // The last dot is dropped as in "X.", leaving ".", which no visible entry bears, so a look-up
  // fails instead of climbing.
  EXPECT_EQ(ComponentsOnHostDrive("C:\\..\\X"), (Components{".", "X"}));
  // The root is an empty list, distinct from nullopt, which means the path is not on drive C.
  EXPECT_EQ(ComponentsOnHostDrive("C:\\"), Components{});
  EXPECT_EQ(ComponentsOnHostDrive("D:\\X"), std::nullopt);
  EXPECT_EQ(ComponentsOnHostDrive("\\X"), std::nullopt);
}

TEST(VisibleEntries, OneEntryForEachDosNameInTheHostsOrder) {
  VisibleEntries entries;
  // Three of these eight share NOTE.TXT, two share B.TXT, and two have no DOS name.
  for (const char* name : {"zeta.txt", "note.txt", ".profile", "Note.txt", "NOTE.TXT", "b.txt",
                           "far too long.txt", "B.txt"}) {
    entries.Add(name);
  }
  std::vector<std::string> dosNames;
  for (const HostEntry& entry : entries.Entries()) dosNames.push_back(entry.DosName);
  EXPECT_EQ(dosNames, (std::vector<std::string>{"ZETA.TXT", "NOTE.TXT", "B.TXT"}));
  EXPECT_EQ(entries.HostNameOf("NOTE.TXT"), "NOTE.TXT");  // spelt exactly as the DOS name
  // "B" (0x42) sorts before "b" (0x62), so B.txt wins although b.txt was added earlier.
  EXPECT_EQ(entries.HostNameOf("B.TXT"), "B.txt");        // else first by bytes
  EXPECT_EQ(entries.HostNameOf("PROFILE"), std::nullopt);
}

}  // namespace
}  // namespace tolvarek
