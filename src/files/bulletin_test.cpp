/*
 * Checks both bulletin writers byte for byte against text written out by hand. A test fills a
 * Report, the fixture writes it through a real printer and file table onto a fake disk, and the
 * bytes read back are compared with ExpectedColour or ExpectedPlain for the same Report. Fixed
 * sizes and hex strings check those two functions in turn, so that an error shared by a writer and
 * its expected text still shows. The clock stands at 8 March 1992, which makes the printed end
 * date constant.
 */
#include <gtest/gtest.h>

#include <string>

#include "doubles/fake_file_system.h"
#include "files/colour_bulletin.h"
#include "files/plain_bulletin.h"
#include "platform/fixed_calendar.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/direct_runner.h"
#include "textio/file_table.h"

namespace tolvarek {
namespace {

const std::string kCrLf = "\r\n";
const std::string kCsi = "\x1b[";
// Handed to the writers as the RuleLine and expected back on three lines of each bulletin.
const std::string kRule(79, '\xc4');

// The inputs of a bulletin; the defaults are the worked example.
struct Report {
  // DoorsUsed is set although neither expected text shows it: a writer that printed it would fail
  // the comparison. FromDate is printed as it stands, here with a two-digit year.
  CallTally Tally{.Calls = 12,
                  .Uploads = 3,
                  .Downloads = 7,
                  .Comments = 1,
                  .Pages = 0,
                  .BulletinsRead = 5,
                  .MessagesWritten = 4,
                  .MessagesDeleted = 2,
                  .DoorsUsed = 9,
                  .LocalLogons = 1,
                  .FromDate = "03-01-92"};
  std::string BoardName = "Harbour Lights";
  std::string NodeNumber = "1";
};

// A number as the bulletins print it: a place for the sign, the digits, then one space. So 5 gives
// " 5 " and -32768 gives "-32768 ", which is why the labels followed by "times." need no spaces of
// their own.
std::string Count(std::int64_t value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

// The colour bulletin line by line as its table gives it, for today 03-08-1992.
std::string ExpectedColour(const Report& r) {
  const CallTally& t = r.Tally;
  // Each line places the cursor itself, so the rows need not follow on: rows 2 to 5, 8 and 23 get
  // no line, and the nine counters stand on rows 13 to 21. The row number is part of the bytes, so
  // a line added or moved changes those after it too.
  return kCsi + "0;37;40m" + kCsi + "2J" + kCsi + "1;1H" + "\x03" + std::string(11, ' ') + "\x02" +
         kCrLf + kCsi + "6;1H" + kCsi + "1;31m TOLVAREK Caller Information" + kCsi +
         "1;37m - Version 1.0" + kCrLf + kCsi + "7;1H" + kCsi +
         "1;34m Board activity since the last report." + kCrLf + kCsi + "9;1H" + kCsi + "1;35m" +
         kRule + kCrLf + kCsi + "10;1H" + kCsi + "1;33m From " + t.FromDate + " to 03-08-1992" +
         kCrLf + kCsi + "11;1H" + kCsi + "1;35m" + kRule + kCrLf + kCsi + "12;1H" + kCsi +
         "1;34mCaller Information for " + r.BoardName + " Node " + r.NodeNumber + kCrLf + kCsi +
         "13;1H" + kCsi + "1;31mNumber of Calls:        " + Count(t.Calls) + kCrLf + kCsi +
         "14;1H" + kCsi + "1;32mAmount of Uploads:      " + Count(t.Uploads) + kCrLf + kCsi +
         "15;1H" + kCsi + "1;33mAmount of Downloads:    " + Count(t.Downloads) + kCrLf + kCsi +
         "16;1H" + kCsi + "1;35mMessages Written:       " + Count(t.MessagesWritten) + kCrLf +
         kCsi + "17;1H" + kCsi + "1;31mMessages Deleted:       " + Count(t.MessagesDeleted) +
         kCrLf + kCsi + "18;1H" + kCsi + "1;32mBulletins were read" + Count(t.BulletinsRead) +
         "times." + kCrLf + kCsi + "19;1H" + kCsi + "1;33mSysop was paged" + Count(t.Pages) +
         "times." + kCrLf + kCsi + "20;1H" + kCsi + "1;35mSysop was left" + Count(t.Comments) +
         "comments." + kCrLf + kCsi + "21;1H" + kCsi + "1;31mSysop has performed" +
         Count(t.LocalLogons) + "local logons." + kCrLf + kCsi + "22;1H" + kCsi + "1;35m" + kRule +
         kCrLf + kCsi + "0;37;40m" + kCsi + "24;1H" + "\x05" + kCrLf + kCsi + "25;1H" + kCsi +
         "37m " + kCrLf;
}

// The same wording without escape sequences. Empty lines stand where they are wanted, and the
// labels of the first five counters are padded one space wider than in the colour bulletin, 25
// characters against 24.
std::string ExpectedPlain(const Report& r) {
  const CallTally& t = r.Tally;
  return "\x0c" + kCrLf + "TOLVAREK Caller Information - Version 1.0" + kCrLf +
         "Board activity since the last report." + kCrLf + kRule + kCrLf + "From " + t.FromDate +
         " to 03-08-1992" + kCrLf + kRule + kCrLf + "Caller Information for " + r.BoardName +
         " Node " + r.NodeNumber + kCrLf + kCrLf + "Number of Calls:         " + Count(t.Calls) +
         kCrLf + "Amount of Uploads:       " + Count(t.Uploads) + kCrLf +
         "Amount of Downloads:     " + Count(t.Downloads) + kCrLf +
         "Messages Written:        " + Count(t.MessagesWritten) + kCrLf +
         "Messages Deleted:        " + Count(t.MessagesDeleted) + kCrLf + "Bulletins were read" +
         Count(t.BulletinsRead) + "times." + kCrLf + "Sysop was paged" + Count(t.Pages) + "times." +
         kCrLf + "Sysop was left" + Count(t.Comments) + "comments." + kCrLf +
         "Sysop has performed" + Count(t.LocalLogons) + "local logons." + kCrLf + kRule + kCrLf +
         kCrLf + "\x05" + std::string(14, ' ') + "\x0a" + kCrLf;
}

using BulletinWriter = void (*)(Printer&, StatementRunner&, FileNumber, const BulletinContent&);

// The members are built in the order declared, and later ones hold earlier ones: the file table
// needs the disk, the console its display, and the printer both console and table.
class BulletinTest : public ::testing::Test {
 protected:
  // Writes a bulletin into C:\BULL\NEWS.TXT, as the run does, and returns the file's bytes.
  std::string Written(BulletinWriter write, const Report& report) {
    files.OpenFile("C:\\BULL\\NEWS.TXT", 1, FileMode::Output);
    // The content only refers to the report and the clock, so both must outlive the write; a
    // temporary Report passed by a test lives long enough.
    const BulletinContent content{report.Tally, report.BoardName, report.NodeNumber, kRule, clock};
    write(printer, runner, 1, content);
    // The file is closed before its bytes are read back, and number 1 is free again for the next
    // bulletin of the same test.
    files.CloseFile(1);
    return disk.Contents("C:\\BULL\\NEWS.TXT").value_or("<missing>");
  }

  FakeFileSystem disk;
  FileTable files{disk};
  RecordingDisplay display{true};
  Console console{display};
  Printer printer{console, files};
  FixedCalendar clock{CalendarDate{1992, 3, 8}};
  DirectRunner runner;
};

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Where char is signed, the rule's byte C4 would be negative and its shifted value no index
    // into the digits. As an unsigned value it gives 12 and 4, hence "C4".
    const auto c = static_cast<unsigned char>(byte);
    if (!hex.empty()) hex += ' ';
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// Splits after each CR LF and leaves the pair on its line, so line lengths include those 2 bytes.
// A lone LF does not split: the plain bulletin's last line holds one before its CR LF and stays a
// single line.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    lines.push_back(file.substr(at, end + 2 - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(BulletinTest, ColourWorkedExample) {
  disk.AddDirectory("C:\\BULL");
  const std::string file = Written(WriteColourBulletin, Report{});
  EXPECT_EQ(file, ExpectedColour(Report{}));
  EXPECT_EQ(file.size(), 968u);
  const std::vector<std::string> lines = Lines(file);
  // Stops the test here on a wrong count, since the checks below index the lines directly.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(Hex(lines[0]), "1B 5B 30 3B 33 37 3B 34 30 6D 1B 5B 32 4A 1B 5B 31 3B 31 48 03 " +
                               Hex(std::string(11, ' ')) + " 02 0D 0A");
  EXPECT_EQ(Hex(lines[4]),
            "1B 5B 31 30 3B 31 48 1B 5B 31 3B 33 33 6D 20 46 72 6F 6D 20 30 33 2D 30 31 2D 39 "
            "32 20 74 6F 20 30 33 2D 30 38 2D 31 39 39 32 0D 0A");
  EXPECT_EQ(Hex(lines[7]),
            "1B 5B 31 33 3B 31 48 1B 5B 31 3B 33 31 6D 4E 75 6D 62 65 72 20 6F "
            "66 20 43 61 6C 6C 73 3A " +
                Hex(std::string(9, ' ')) + " 31 32 20 0D 0A");
  EXPECT_EQ(Hex(lines[12]),
            "1B 5B 31 38 3B 31 48 1B 5B 31 3B 33 32 6D 42 75 6C 6C 65 74 69 6E 73 20 77 65 72 "
            "65 20 72 65 61 64 20 35 20 74 69 6D 65 73 2E 0D 0A");
  EXPECT_EQ(Hex(lines[17]), "1B 5B 30 3B 33 37 3B 34 30 6D 1B 5B 32 34 3B 31 48 05 0D 0A");
  EXPECT_EQ(Hex(lines[18]), "1B 5B 32 35 3B 31 48 1B 5B 33 37 6D 20 0D 0A");
  // Lengths with the CR LF, adding up to 968. The line for the calls, for example, has 7 bytes to
  // place the cursor, 7 for the colour, a label of 24, " 12 " with 4 and the line end with 2: 44.
  const std::size_t lengths[] = {35, 64, 53, 94, 44, 95, 60, 44, 43, 43,
                                 43, 43, 44, 40, 42, 51, 95, 20, 15};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), lengths[i]) << i + 1;
}

TEST_F(BulletinTest, PlainWorkedExample) {
  disk.AddDirectory("C:\\BULL");
  const std::string file = Written(WritePlainBulletin, Report{});
  EXPECT_EQ(file, ExpectedPlain(Report{}));
  EXPECT_EQ(file.size(), 697u);
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(Hex(lines[0]), "0C 0D 0A");
  EXPECT_EQ(Hex(lines[4]),
            "46 72 6F 6D 20 30 33 2D 30 31 2D 39 32 20 74 6F 20 30 33 2D 30 38 "
            "2D 31 39 39 32 0D 0A");
  EXPECT_EQ(Hex(lines[8]), "4E 75 6D 62 65 72 20 6F 66 20 43 61 6C 6C 73 3A " +
                               Hex(std::string(10, ' ')) + " 31 32 20 0D 0A");
  EXPECT_EQ(Hex(lines[13]),
            "42 75 6C 6C 65 74 69 6E 73 20 77 65 72 65 20 72 65 61 64 20 35 "
            "20 74 69 6D 65 73 2E 0D 0A");
  // The tail is the rule with its line end (81), an empty line (2), the byte 05, 14 spaces, a lone
  // LF and the last CR LF: 101 bytes.
  EXPECT_EQ(Hex(file.substr(file.size() - 101)), Hex(std::string(79, '\xc4')) + " 0D 0A 0D 0A 05 " +
                                                     Hex(std::string(14, ' ')) + " 0A 0D 0A");
}

TEST_F(BulletinTest, BothBulletinsForOtherReports) {
  struct Case {
    std::string what;
    Report report;
    std::size_t colourLength, plainLength;
  };
  Report zero;
  // Every counter not named here falls back to 0, and the date has a four-digit year, two
  // characters longer than the default.
  zero.Tally = CallTally{.FromDate = "03-01-1992"};
  Report noDate;
  noDate.Tally.FromDate.clear();
  Report noNames;
  noNames.BoardName.clear();
  noNames.NodeNumber.clear();
  Report busy;
  busy.Tally.Calls = 40000;
  busy.Tally.Pages = 1234567;
  Report wrapped;
  wrapped.Tally.Uploads = -32768;
  // The sizes are sums, so that each part can be checked. With zeros, 935 or 664 bytes are fixed,
  // then come 10 for the date, 14 and 1 for the names and 9 for the digits. The others start from
  // the worked example: 40000 instead of 12 adds 3 digits, 1234567 instead of 0 adds 6, and -32768
  // instead of 3 adds 4, as the minus takes the place of the leading space.
  const Case cases[] = {
      {"every counter 0", zero, 935 + 10 + 14 + 1 + 9, 664 + 10 + 14 + 1 + 9},
      {"empty FromDate", noDate, 968 - 8, 697 - 8},
      {"empty names", noNames, 968 - 15, 697 - 15},
      {"counters past 16 bits", busy, 968 + 3 + 6, 697 + 3 + 6},
      {"a negative counter", wrapped, 968 + 4, 697 + 4},
  };
  disk.AddDirectory("C:\\BULL");
  // All cases write to the same file name, so each bulletin also has to replace the one before it.
  for (const Case& c : cases) {
    const std::string colour = Written(WriteColourBulletin, c.report);
    EXPECT_EQ(colour, ExpectedColour(c.report)) << c.what;
    EXPECT_EQ(colour.size(), c.colourLength) << c.what;
    const std::string plain = Written(WritePlainBulletin, c.report);
    EXPECT_EQ(plain, ExpectedPlain(c.report)) << c.what;
    EXPECT_EQ(plain.size(), c.plainLength) << c.what;
  }
  // Spot checks of what the cases are about, straight from what those lines hold.
  EXPECT_EQ(Lines(Written(WriteColourBulletin, zero))[7].size(), 43u);
  EXPECT_EQ(Lines(Written(WritePlainBulletin, zero))[8], "Number of Calls:          0 \r\n");
  EXPECT_NE(Written(WritePlainBulletin, noDate).find("From  to 03-08-1992\r\n"), std::string::npos);
  EXPECT_NE(Written(WriteColourBulletin, noNames).find("Caller Information for  Node \r\n"),
            std::string::npos);
  EXPECT_NE(Written(WritePlainBulletin, busy).find("Number of Calls:          40000 \r\n"),
            std::string::npos);
}

TEST_F(BulletinTest, AnExistingLongerFileIsReplaced) {
  // 5000 bytes are more than either bulletin has, so old text left behind the new would show.
  disk.AddFile("C:\\BULL\\NEWS.TXT", std::string(5000, 'x'));
  EXPECT_EQ(Written(WriteColourBulletin, Report{}), ExpectedColour(Report{}));
  // The long file is put back, because the colour bulletin has just replaced it.
  disk.AddFile("C:\\BULL\\NEWS.TXT", std::string(5000, 'x'));
  EXPECT_EQ(Written(WritePlainBulletin, Report{}), ExpectedPlain(Report{}));
}

}  // namespace
}  // namespace tolvarek
