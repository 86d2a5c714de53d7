/*
 * Checks how bytes of a file are split into text and integer fields, through a FileTable on a fake
 * disk. Most of it is one table of cases, in which a list of strings serves both as the script of
 * reads and as their expected results. Two further tests look at the position in the file: after a
 * read that fails, and after an InputRollback.
 */
#include "textio/field_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "doubles/fake_file_system.h"
#include "textio/error_number.h"
#include "textio/file_table.h"

namespace tolvarek {
namespace {

using namespace std::string_literals;

class FieldReadTest : public testing::Test {
 protected:
  // Runs the reads that the expected results name ("T" a text field, "I" an integer field) and
  // gives their results the same way: "T:value", or "T!62" for an error.
  std::vector<std::string> ReadFields(std::string_view bytes,
                                      const std::vector<std::string>& expected) {
    // The bytes are put on the disk afresh for each case, under the same name.
    disk.AddFile("C:\\FIELDS.TXT", bytes);
    files.OpenFile("FIELDS.TXT", 1, FileMode::Input);
    std::vector<std::string> results;
    for (const std::string& wanted : expected) {
      // Just the kind is taken from the expected string; what follows it in the result comes from
      // the read.
      const char kind = wanted.front();
      try {
        results.push_back(kind +
                          (":"s + (kind == 'T' ? files.ReadTextField(1)
                                               : std::to_string(files.ReadIntegerField(1)))));
      } catch (const ErrorCondition& error) {
        // An error is a result like any other and the loop goes on, so a case can show what the
        // next read finds after a failure.
        results.push_back(kind + ("!"s + std::to_string(error.Code())));
      }
    }
    files.CloseFile(1);
    return results;
  }

  FakeFileSystem disk;
  FileTable files{disk};
};

// Some cases traced: in "1\n\r2,3" the integer field keeps the LF and drops the CR after it, and
// its value is 12. In "\"1,2\"" the comma splits the field, as integer fields know no quotes: the
// first part begins with a quote and gives 0, the second gives 2. "32768,5" overflows twice,
// because the failed field stays, and is then read as text.
TEST_F(FieldReadTest, SplitsFieldsByTheFieldRules) {
  const struct {
    std::string bytes;
    std::vector<std::string> reads;
  } cases[] = {
      {"  one  ,  two  \r\nnext", {"T:one", "T:two", "T:next", "T!62"}},
      {"\tabc\t,x\r\n", {"T:abc\t", "T:x", "T!62"}},
      {"\"a, b\",\"  spaced  \"", {"T:a, b", "T:  spaced  "}},
      {"\"abc\"xyz,def", {"T:abc", "T:xyz", "T:def"}},
      {"\"abc\"   ,def", {"T:abc", "T:def"}},
      {"\"abc\"  \r\ndef", {"T:abc", "T:def"}},
      {"\"two\r\nlines\"\r\nnext", {"T:two\r\nlines", "T:next"}},
      {"\"never closed, \r\n", {"T:never closed, \r\n", "T!62"}},
      {"ab\"c\"d,e", {"T:ab\"c\"d", "T:e"}},
      {"\t\"in quotes\" after,next", {"T:in quotes", "T:next"}},
      {"\t\"open  ,next", {"T:open  ", "T:next"}},
      {"a\nb\r\nc\r\n", {"T:ab", "T:c", "T!62"}},
      {"a\nb\nc", {"T:a", "T:b", "T:c", "T!62"}},      // no CR at all: LF is the line end
      {"a\nb\nc\r\n", {"T:a", "T:b", "T:c", "T!62"}},  // LFs alone outnumber the CRs
      {"a\n\rb,c", {"T:ab", "T:c"}},
      {"text\r\r\nnext", {"T:text", "T:", "T:next"}},
      {"\r\nnext", {"T:", "T:next"}},
      {"a,\r\nb", {"T:a", "T:", "T:b"}},
      {"a,,b", {"T:a", "T:", "T:b"}},
      {"a\0b,\0\"c\""s, {"T:ab", "T:c"}},
      {"a\r\n\n\nb\r\n", {"T:a", "T:b"}},
      {"a\x1a"
       "b,c",
       {"T:a", "T!62"}},
      {"a\r\n   ", {"T:a", "T!62"}},
      {"", {"T!62", "I!62"}},
      {"   last", {"T:last", "T!62"}},
      {std::string(300, 'w') + "\r\n", {"T:" + std::string(300, 'w')}},
      // Integer fields end at a space too, and know no quotes.
      {"2,-32768,32767", {"I:2", "I:-32768", "I:32767"}},
      {"2.0,12abc,abc,,\t9", {"I:2", "I:12", "I:0", "I:0", "I:9"}},
      {"12 34\r\n56", {"I:12", "I:34", "I:56"}},
      {"12   ,34", {"I:12", "I:34"}},
      {"12  x", {"I:12", "T:x"}},
      {"\"12\",x", {"I:0", "T:x"}},
      {"\"1,2\"", {"I:0", "I:2"}},
      {"1\n\r2,3", {"I:12", "I:3"}},
      {"&HFF,&o7", {"I:255", "I:7"}},
      {"12\r\n", {"I:12", "I!62"}},
      // A field whose value fails stays in the file for the next read.
      {"32768,5", {"I!6", "I!6", "T:32768", "I:5"}},
      {"1.5%,x", {"I!13", "T:1.5%", "T:x"}},
  };
  for (const auto& c : cases) {
    // PrintToString shows the control characters of the bytes in escaped form.
    EXPECT_EQ(ReadFields(c.bytes, c.reads), c.reads) << testing::PrintToString(c.bytes);
  }
}

TEST_F(FieldReadTest, TrailingSpacesAreNoMoreData) {
  disk.AddFile("C:\\FIELDS.TXT", "one\r\n  ");
  files.OpenFile("FIELDS.TXT", 1, FileMode::Input);
  EXPECT_EQ(files.ReadTextField(1), "one");
  // The two spaces are still unread, so this is not the end, although no field follows.
  EXPECT_FALSE(files.AtEndOfFile(1));
  EXPECT_THROW(files.ReadIntegerField(1), ErrorCondition);
  // The failed read skipped the spaces before it met the end; they are unread again because its
  // position was put back.
  EXPECT_FALSE(files.AtEndOfFile(1));
}

TEST_F(FieldReadTest, ARollbackUndoesAWholeStatementOfReads) {
  disk.AddFile("C:\\FIELDS.TXT", "BOARD,7,\r\n");
  files.OpenFile("FIELDS.TXT", 1, FileMode::Input);
  // The second pass finds BOARD again only if the rollback of the first, at the end of its scope,
  // undid all its reads.
  for (int attempt = 0; attempt < 2; ++attempt) {
    InputRollback rollback(files, 1);
    EXPECT_EQ(files.ReadTextField(1), "BOARD");
    EXPECT_EQ(files.ReadIntegerField(1), 7);
    // The empty field between the last comma and the CR.
    EXPECT_EQ(files.ReadTextField(1), "");
    EXPECT_THROW(files.ReadTextField(1), ErrorCondition);
  }
  InputRollback rollback(files, 1);
  // Reading BOARD here shows that the second pass was undone too.
  EXPECT_EQ(files.ReadTextField(1), "BOARD");
  rollback.Keep();
  EXPECT_EQ(files.ReadIntegerField(1), 7);
}

}  // namespace
}  // namespace tolvarek
