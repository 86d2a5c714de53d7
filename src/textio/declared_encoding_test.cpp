/*
 * Checks the decoding of UTF-8 and UTF-16 files to code page 437 at two levels. DecodeToCp437 is
 * first called directly on short byte strings. The later tests go through a FileTable on a fake
 * disk: open, take the byte-order mark, then read fields and lines, which must come out as code
 * page 437 text. They also cover what a failed read leaves behind: the position, the line and the
 * offset it reports, and whether the same read can be made again.
 */
#include "textio/declared_encoding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "doubles/chopped_file_system.h"
#include "doubles/fake_file_system.h"
#include "support/raised_error.h"
#include "support/utf16_text.h"
#include "textio/file_table.h"
#include "textio/input_file.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

struct EncodedFile {
  // Names the encoding in a failure's message, as the bytes themselves are hard to read there.
  std::string what;
  std::string bytes;
};

// The same UTF-8 text in each declared encoding.
std::vector<EncodedFile> InEachEncoding(const std::string& utf8) {
  return {{"UTF-8", "\xef\xbb\xbf" + utf8},
          {"UTF-16 little-endian", Utf16WithMark(utf8, false)},
          {"UTF-16 big-endian", Utf16WithMark(utf8, true)}};
}

// In the first case "Caf" takes 3 bytes, the accented letter 2 and the line end 2: 7 bytes used
// for 6 characters. The texts that hold a NUL carry the s suffix, since a plain literal would end
// at the first one.
TEST(DecodeToCp437, GivesEachCharacterItsByteAndStopsAtWhatCannotBe) {
  const struct {
    TextEncoding encoding;
    std::string bytes;
    // Decides what a broken-off character means: "ab" and E2 82 stop after 2 bytes either way, but
    // only with true is there a fault.
    bool lastOfFile;
    std::string text;
    std::size_t bytesUsed;
    std::string fault;
  } cases[] = {
      {TextEncoding::Utf8, "Caf\xc3\xa9\r\n", false, "Caf\x82\r\n", 7, ""},
      {TextEncoding::Utf8, "\xe2\x94\x80\xcf\x80\xc2\xa0\t\0"s, false, "\xc4\xe3\xff\t\0"s, 9, ""},
      {TextEncoding::Utf8, "ab\xe2\x82", false, "ab", 2, ""},  // the rest comes with more bytes
      {TextEncoding::Utf8, "ab\xe2\x82", true, "ab", 2, "the bytes E2 82 are no UTF-8 character"},
      {TextEncoding::Utf8, "a\xc3(", false, "a", 1, "the byte C3 is no UTF-8 character"},
      {TextEncoding::Utf8, "a\xe2\x82\xac", false, "a", 1,
       "U+20AC (\xe2\x82\xac) is not in code page 437"},
      {TextEncoding::Utf8, "\xe2\x80\x8b", false, "", 0, "U+200B is not in code page 437"},
      {TextEncoding::Utf16LittleEndian, "C\0\xe9\0"s, false, "C\x82", 4, ""},
      {TextEncoding::Utf16BigEndian, "\0C\0\xe9"s, false, "C\x82", 4, ""},
      {TextEncoding::Utf16LittleEndian, "C\0\x3d"s, false, "C", 2, ""},
      {TextEncoding::Utf16LittleEndian, "C\0\x3d"s, true, "C", 2,
       "the file ends in half a UTF-16 character"},
      {TextEncoding::Utf16LittleEndian, "C\0\x3d\xd8"s, true, "C", 2,
       "U+D83D is half a UTF-16 surrogate pair, without its other half"},
      {TextEncoding::Utf16LittleEndian, "C\0\x00\xde"s, false, "C", 2,
       "U+DE00 is half a UTF-16 surrogate pair, without its other half"},
      {TextEncoding::Utf16LittleEndian, "\x3d\xd8\x00\xde"s, false, "", 0,
       "U+1F600 (\xf0\x9f\x98\x80) is not in code page 437"},
  };
  for (const auto& c : cases) {
    // The two arrays must be equally long. The longest expected text has 6 characters, so room for
    // 16 never is what stops the decoding.
    std::array<char, 16> into{};
    std::array<std::uint32_t, 16> starts{};
    const DecodedText decoded = DecodeToCp437(c.encoding, c.bytes, c.lastOfFile, into, starts);
    // Built from the count, not up to a NUL, because one of the texts contains a NUL.
    EXPECT_EQ(std::string(into.data(), decoded.Characters), c.text) << c.bytes;
    EXPECT_EQ(decoded.BytesUsed, c.bytesUsed) << c.bytes;
    EXPECT_EQ(decoded.Fault, c.fault) << c.bytes;
  }
}

// Open uses file number 1 each time, so a test closes that file before it opens another. The mark
// is taken straight after the open, before a field or line is read.
class DeclaredEncodingTest : public testing::Test {
 protected:
  // Opens the bytes as C:\TEST.DEF and takes their byte-order mark.
  TextEncoding Open(const std::string& bytes) {
    disk.AddFile("C:\\TEST.DEF", bytes);
    files.OpenFile("TEST.DEF", 1, FileMode::Input);
    return files.TakeByteOrderMark(1);
  }

  // Declared before the table, which is constructed from it: members are initialised in this order
  // and destroyed in reverse.
  FakeFileSystem disk;
  FileTable files{disk};
};

TEST_F(DeclaredEncodingTest, FieldsAndLinesAreTheTextInCodePage437) {
  for (const bool lineFeedEnds : {false, true}) {
    std::string settings = "\"Caf\xc3\xa9, Ol\xc3\xa9\"\r\n  01 \r\nc:\\b\xc3\xbc\\x\r\n0\r\n";
    // Done on the UTF-8 text, before the encoding. Erasing the byte 0D from UTF-16 would leave its
    // zero half behind and shift everything after it.
    if (lineFeedEnds) std::erase(settings, '\r');
    for (const EncodedFile& file : InEachEncoding(settings)) {
      ASSERT_NE(Open(file.bytes), TextEncoding::Cp437) << file.what;
      // The comma inside the quotes belongs to the field. The closing quote takes the line end
      // with it, and so does the CR or LF after 01, so that ReadLine starts exactly at c:.
      EXPECT_EQ(files.ReadTextField(1), "Caf\x82, Ol\x82") << file.what;
      EXPECT_EQ(files.ReadTextField(1), "01") << file.what;
      std::string line;
      files.ReadLine(1, line);
      EXPECT_EQ(line, "c:\\b\x81\\x") << file.what;
      EXPECT_EQ(files.ReadIntegerField(1), 0) << file.what;
      EXPECT_TRUE(files.AtEndOfFile(1)) << file.what;
      EXPECT_EQ(files.LineEndsOf(1).LineFeedEnds, lineFeedEnds) << file.what;
      files.CloseFile(1);
    }
  }
  // Without a mark the bytes are code page 437 already, so 82 comes through as it is.
  EXPECT_EQ(Open("\"Caf\x82\"\r\n"), TextEncoding::Cp437);
  EXPECT_EQ(files.ReadTextField(1), "Caf\x82");
}

// A file of several blocks, with characters of every length, read on a disk whose reads come
// back in pieces of any length and with the drive failing at every operation in turn: each read
// that fails is made again and gives the same text.
TEST_F(DeclaredEncodingTest, ReadsMadeAgainAfterAFailureGiveTheSameText) {
  std::string utf8;
  std::vector<std::string> expected;
  // One and a half blocks of UTF-8, and more in UTF-16, so that no single block holds the file.
  for (int i = 0; utf8.size() < kFileBlockSize * 3 / 2; ++i) {
    // Lengths from 0 to 96 in turn, which moves the longer characters to ever different places
    // relative to the ends of pieces and blocks.
    const std::string name(static_cast<std::size_t>(i % 97), 'a');
    utf8 += "K\xc3\xb6ln " + std::to_string(i) + " \xe2\x94\x80" + name + "\r\n";
    expected.push_back("K\x94ln " + std::to_string(i) + " \xc4" + name);
  }
  for (const EncodedFile& file : InEachEncoding(utf8)) {
    FakeFileSystem board;
    board.AddFile("C:\\TEST.DEF", file.bytes);
    // Odd pieces such as 1, 3 and 7 bytes cut through UTF-16 units and UTF-8 sequences, whose
    // remainder then comes with a later read.
    ChoppedFileSystem chopped(board, {4096, 1, 3, 4095, 2, 7});
    // The lines, with the nth operation after the open failing once (none for 0); `operations`
    // says how many the reads made.
    std::uint64_t operations = 0;
    const auto readAll = [&](std::uint64_t nth) {
      FileTable table(chopped);
      table.OpenFile("TEST.DEF", 1, FileMode::Input);
      // Counted after the open, so that nth = 1 is the first operation of the reads and the open
      // itself never fails.
      const std::uint64_t opened = board.OperationCount();
      if (nth > 0) board.FailOperations(opened + nth, 1, DosFailure::DriveNotReady);
      // Repeats the read until it raises nothing. This ends because the failure is set for a
      // single operation; an error that stayed would loop forever.
      const auto retried = [](auto&& read) {
        while (RaisedError(read) != 0) {
        }
      };
      retried([&] { table.TakeByteOrderMark(1); });
      std::vector<std::string> lines;
      std::string line;
      for (bool atEnd = false;;) {
        // Looking for the end may itself need the disk, so it can meet the failure as well as
        // ReadLine can.
        retried([&] { atEnd = table.AtEndOfFile(1); });
        if (atEnd) break;
        retried([&] { table.ReadLine(1, line); });
        lines.push_back(line);
      }
      operations = board.OperationCount() - opened;
      return lines;
    };
    ASSERT_EQ(readAll(0), expected) << file.what;
    // Copied, because each further readAll overwrites `operations` with a count of its own.
    const std::uint64_t undisturbed = operations;
    for (std::uint64_t n = 1; n <= undisturbed; ++n) {
      ASSERT_EQ(readAll(n), expected) << file.what << " " << n;
    }
  }
}

// The block ends before a character that cannot be read, and only the read that needs it fails:
// with 13, naming the character and its line, leaving the file where it stood.
TEST_F(DeclaredEncodingTest, ACharacterThatCannotBeReadFailsTheReadThatNeedsIt) {
  const struct {
    std::string bytes;
    std::string cause;
  } cases[] = {
      {"\xef\xbb\xbf\"ok\"\r\nCaf\xe2\x82\xac\r\n",
       "line 2: U+20AC (\xe2\x82\xac) is not in code page 437"},
      {"\xef\xbb\xbfok\r\n\"two\r\nCaf\xc3(\"", "line 3: the byte C3 is no UTF-8 character"},
      {"\xef\xbb\xbfok\nCaf\xe2\x82", "line 2: the bytes E2 82 are no UTF-8 character"},
      {Utf16WithMark("ok\r\n", false) + "\x3d\xd8"
                                        "C\0"s,
       "line 2: U+D83D is half a UTF-16 surrogate pair, without its other half"},
      {Utf16WithMark("ok\n", true) + "\0C\0"s, "line 2: the file ends in half a UTF-16 character"},
  };
  for (const auto& c : cases) {
    Open(c.bytes);
    EXPECT_EQ(files.ReadTextField(1), "ok") << c.cause;
    const InputMark before = files.MarkInput(1);
    // The second attempt must fail in the same way, which it can only do if the first one put the
    // position back.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_EQ(RaisedDetail([&] { files.ReadTextField(1); }),
                "C:\\TEST.DEF: cannot read: " + c.cause);
      EXPECT_EQ(files.MarkInput(1).FileOffset, before.FileOffset);
    }
    files.CloseFile(1);
  }
  // Nothing after a Ctrl-Z is read.
  Open("\xef\xbb\xbfok\x1a\xe2\x82\xac");
  EXPECT_EQ(files.ReadTextField(1), "ok");
  // The euro sign after the Ctrl-Z would be a fault if it were decoded.
  EXPECT_TRUE(files.AtEndOfFile(1));
}

// What a failed read tells of where it failed is where that lies in the file's bytes.
TEST_F(DeclaredEncodingTest, OffsetsAreInTheFile) {
  Open(Utf16WithMark("1,99999\r\nx\ny\r\n", false));
  files.ReadIntegerField(1);
  // The mark takes bytes 0 and 1 and each character two more: "1" is at 2, the comma at 4 and the
  // number at 6.
  EXPECT_EQ(RaisedDetail([&] { files.ReadIntegerField(1); }),
            "C:\\TEST.DEF: cannot read: the number at byte offset 6 is beyond -32768 to 32767");
  // The refused number is still in the file, so this read takes 99999 as text; the next one takes
  // the line with the lone LF.
  files.ReadTextField(1);
  files.ReadTextField(1);
  const LineFeedsInLines noted = files.LineEndsOf(1).LineFeeds;
  EXPECT_EQ(noted.Count, 1u);
  EXPECT_EQ(noted.FirstLine, 2u);
  // The offset is that of the line's start, not of its LF: 2 for the mark and 9 characters of two
  // bytes before it make 20. The LF itself is at 22.
  EXPECT_EQ(noted.FirstOffset, 20u);
}

}  // namespace
}  // namespace tolvarek
