/*
 * Checks integer texts and print statements by the bytes that reach a file and by the rows, cursor
 * and output of a console. File statements end in MemoryChannels, console statements pass through
 * a real Console to a RecordingDisplay. Cases within a test share one printer, so what an earlier
 * case left behind matters wherever a loop does not reset it. The last test compares two consoles
 * driven in different ways instead of stating the expected output.
 */
#include "textio/printer.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "support/raised_error.h"
#include "support/recording_display.h"
#include "textio/console.h"
#include "textio/error_number.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

// The values cross the 16-bit limits, where nothing may change, and end at the 64-bit ones. The
// minimum is the hard case: its magnitude does not fit in a std::int64_t, so it has to be negated
// as an unsigned number.
TEST(IntegerText, SignDigitsAndOneSpace) {
  struct Case {
    std::int64_t value;
    std::string_view text;
  };
  const Case cases[] = {
      {0, " 0 "},
      {-1, "-1 "},
      {12, " 12 "},
      {32767, " 32767 "},
      {-32768, "-32768 "},
      {32768, " 32768 "},
      {std::numeric_limits<std::int64_t>::max(), " 9223372036854775807 "},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808 "},
  };
  for (const Case& c : cases) EXPECT_EQ(IntegerText(c.value), c.text) << c.value;
}

// Output files in memory: each takes whole statements and counts them.
class MemoryChannels : public OutputChannels {
 public:
  struct File {
    bool IsOutput = true;
    std::uint8_t Column = 0;
    std::string Bytes;
    int Statements = 0;
  };

  std::uint8_t OutputColumn(FileNumber number) const override {
    // Looked up with find, because operator[] would add the missing number as an open output file.
    const auto file = Files.find(number);
    if (file == Files.end()) Raise(ErrorNumber::BadFileNameOrNumber);
    if (!file->second.IsOutput) Raise(ErrorNumber::BadFileMode);
    return file->second.Column;
  }
  void WriteStatement(FileNumber number, std::string_view bytes,
                      std::uint8_t columnAfter) override {
    // Fails before the file is touched, as the interface demands. The flag is cleared before the
    // raise, so the same statement goes through when it is made again.
    if (FailNextWrite) {
      FailNextWrite = false;
      Raise(ErrorNumber::DiskFull);
    }
    File& file = Files.at(number);
    file.Bytes.append(bytes);
    file.Column = columnAfter;
    ++file.Statements;
  }

  std::map<FileNumber, File> Files;
  bool FailNextWrite = false;
};

struct Item {
  std::variant<std::string, std::int64_t> Value;
  Separator After;
};

// The items must go to one and the same statement, which carries its file and quoted form from
// call to call. A file gets nothing until an item with EndOfStatement.
void Print(PrintStatement& statement, const std::vector<Item>& items) {
  for (const Item& item : items) {
    if (const auto* text = std::get_if<std::string>(&item.Value)) {
      statement.PrintText(*text, item.After);
    } else {
      statement.PrintInteger(std::get<std::int64_t>(item.Value), item.After);
    }
  }
}

constexpr Separator kJoin = Separator::Join;
constexpr Separator kZone = Separator::NextZone;
constexpr Separator kEnd = Separator::EndOfStatement;
const std::string kCsi = "\x1b[";

class FilePrint : public ::testing::Test {
 protected:
  static constexpr FileNumber kOutput = 1;
  static constexpr FileNumber kInput = 2;

  FilePrint() {
    files.Files[kOutput] = {};
    files.Files[kInput].IsOutput = false;
  }
  const MemoryChannels::File& Output() { return files.Files[kOutput]; }

  // The order counts: each member is built from ones declared above it.
  RecordingDisplay display{false};
  Console console{display};
  MemoryChannels files;
  Printer printer{console, files};
};

TEST_F(FilePrint, StatementsBecomeLines) {
  struct Case {
    std::string_view name;
    std::uint8_t startColumn;
    std::vector<Item> items;
    std::string line;
  };
  // A zone adds 14 - column % 14 blanks: 1 from column 13, a full 14 from 14 or 28. In the colour
  // bulletin ESC and code 3 take no column, so the text before the zone counts 17, and 17 % 14 = 3
  // leaves 11 blanks. After "abc" and CR the count restarts, so "de" leaves 12. At 256 the 8-bit
  // counter is back at 0 and gives 14 blanks, where an unwrapped count would give 10.
  const Case cases[] = {
      {"zone from 13",
       0,
       {{std::string(13, 'x'), kZone}, {"|", kEnd}},
       std::string(13, 'x') + " |"},
      {"zone from 14",
       0,
       {{std::string(14, 'x'), kZone}, {"|", kEnd}},
       std::string(14, 'x') + std::string(14, ' ') + "|"},
      {"zone from 28",
       0,
       {{std::string(28, 'x'), kZone}, {"|", kEnd}},
       std::string(28, 'x') + std::string(14, ' ') + "|"},
      {"zone from the file's column", 13, {{"", kZone}, {"|", kEnd}}, " |"},
      {"colour bulletin line 1",
       0,
       {{kCsi, kJoin},
        {"0;37;40m", kJoin},
        {kCsi, kJoin},
        {"2J", kJoin},
        {kCsi, kJoin},
        {"1;1H", kJoin},
        {"\x03", kZone},
        {"\x02", kEnd}},
       "\x1b[0;37;40m\x1b[2J\x1b[1;1H\x03" + std::string(11, ' ') + "\x02"},
      {"plain bulletin last line",
       0,
       {{"\x05", kZone}, {"\n", kEnd}},
       "\x05" + std::string(14, ' ') + "\n"},
      {"CR in a text",
       0,
       {{"abc\rde", kZone}, {"|", kEnd}},
       "abc\rde" + std::string(12, ' ') + "|"},
      {"codes 127 to 255 take a column",
       0,
       {{"\x7f\xc4\xff", kZone}, {"|", kEnd}},
       "\x7f\xc4\xff" + std::string(11, ' ') + "|"},
      {"column wraps at 256",
       0,
       {{std::string(256, 'x'), kZone}, {"|", kEnd}},
       std::string(256, 'x') + std::string(14, ' ') + "|"},
      {"long line unbroken", 0, {{std::string(300, 'x'), kEnd}}, std::string(300, 'x')},
      {"integer between texts",
       0,
       {{"Bulletins were read", kJoin}, {std::int64_t{5}, kJoin}, {"times.", kEnd}},
       "Bulletins were read 5 times."},
      {"count label",
       0,
       {{"Number of Calls:         ", kJoin}, {std::int64_t{12}, kEnd}},
       "Number of Calls:          12 "},
      {"empty line", 0, {{"", kEnd}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.Files[kOutput] = {};
    // Set before SelectOutput, which copies the column; a later change would not reach the
    // statement.
    files.Files[kOutput].Column = c.startColumn;
    PrintStatement statement = printer.SelectOutput(kOutput);
    Print(statement, c.items);
    EXPECT_EQ(Output().Bytes, c.line + "\r\n");
    // One write for all the items shows that they were gathered first and handed over whole.
    EXPECT_EQ(Output().Statements, 1);
    EXPECT_EQ(Output().Column, 0);
  }
  EXPECT_EQ(display.Output, "");
}

TEST_F(FilePrint, QuotedForm) {
  struct Case {
    std::vector<Item> items;
    std::string line;
  };
  // In the quoted form Join and NextZone both give a comma, and integers lose their blanks: " 5 "
  // becomes 5. Quotation marks inside a text are not doubled.
  const Case cases[] = {
      {{{"03-05-1992", kEnd}}, "\"03-05-1992\""},
      {{{"a", kJoin}, {std::int64_t{5}, kZone}, {std::int64_t{-7}, kEnd}}, "\"a\",5,-7"},
      {{{std::int64_t{0}, kEnd}}, "0"},
      {{{"say \"hi\"", kEnd}}, "\"say \"hi\"\""},
      {{{std::numeric_limits<std::int64_t>::min(), kEnd}}, "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    files.Files[kOutput] = {};
    PrintStatement statement = printer.SelectOutput(kOutput);
    statement.BeginQuotedOutput();
    Print(statement, c.items);
    EXPECT_EQ(Output().Bytes, c.line + "\r\n");
  }
}

TEST_F(FilePrint, DateLineIsFourteenBytes) {
  // Ten characters, two quotation marks and CR LF make 14.
  printer.SelectOutput(kOutput).BeginQuotedOutput().PrintText("03-08-1992", kEnd);
  EXPECT_EQ(Output().Bytes.size(), 14u);
}

TEST_F(FilePrint, StatementEndReturnsToTheConsole) {
  console.ClearScreen();
  // The first kEnd sets the statement back to the console and to the plain form, so "screen"
  // appears on row 1 without quotation marks.
  printer.SelectOutput(kOutput)
      .BeginQuotedOutput()
      .PrintText("file", kEnd)
      .PrintText("screen", kEnd);
  EXPECT_EQ(Output().Bytes, "\"file\"\r\n");
  EXPECT_EQ(TrimmedRowText(console.Screen(), 1), "screen");
}

TEST_F(FilePrint, SelectOutputRefusesFilesItCannotWrite) {
  struct Case {
    FileNumber number;
    int error;
  };
  // Number 0 means the console inside a statement, but SelectOutput looks it up as a file and so
  // refuses it like any number that is not open.
  for (const Case c : {Case{0, 52}, Case{3, 52}, Case{256, 52}, Case{kInput, 54}}) {
    EXPECT_EQ(RaisedError([&] { printer.SelectOutput(c.number).PrintText("x", kEnd); }), c.error)
        << c.number;
  }
  EXPECT_EQ(Output().Statements, 0);
  EXPECT_EQ(files.Files[kInput].Statements, 0);
}

TEST_F(FilePrint, StatementCutShortHandsOverNothing) {
  EXPECT_EQ(
      RaisedError([&] {
        // "partial" is already in the printer's buffer when CharText(300) raises. No end of
        // statement follows, so the file gets nothing, and the next SelectOutput clears the
        // buffer; without that, "whole" would come out behind "partial".
        printer.SelectOutput(kOutput).PrintText("partial", kJoin).PrintText(CharText(300), kEnd);
      }),
      5);
  EXPECT_EQ(Output().Statements, 0);
  printer.SelectOutput(kOutput).PrintText("whole", kEnd);
  EXPECT_EQ(Output().Bytes, "whole\r\n");
}

TEST_F(FilePrint, RetriedStatementIsWrittenOnce) {
  const auto statement = [&] {
    printer.SelectOutput(kOutput).PrintText("line", kJoin).PrintInteger(7, kEnd);
  };
  files.FailNextWrite = true;
  EXPECT_EQ(RaisedError(statement), 61);
  statement();
  EXPECT_EQ(Output().Bytes, "line 7 \r\n");
}

// The console after its first clear, with the cursor placed on row 5.
class ConsolePrint : public ::testing::Test {
 protected:
  ConsolePrint() { console.ClearScreen(); }

  std::string Row(int row) const { return TrimmedRowText(console.Screen(), row); }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(console.Screen().CursorRow, row);
    EXPECT_EQ(console.Screen().CursorColumn, column);
  }

  RecordingDisplay display{false};
  Console console{display};
  MemoryChannels files;
  Printer printer{console, files};
};

TEST_F(ConsolePrint, SummaryRowsAlignTheirCountsOnColumn29) {
  struct Case {
    std::string label;
    bool emptyText;
    std::int64_t count;
  };
  // Counts start at column 29, two zones in. "Callers" has 7 characters and reaches only column 15
  // with its first zone, so an empty text with a second zone follows. "Bulletins Read" fills 14
  // and gets there with one.
  const Case cases[] = {
      {"Callers", true, 12},          {"Pages", true, -3},
      {"Doors Used", true, 0},        {"Bulletins Read", false, 5},
      {"Messages Written", false, 0}, {"Sysop Logged On", false, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The row is not cleared between cases, so a long count placed before a short one would leave
    // digits behind; the longest stands last.
    console.PlaceCursor(7, 1);
    PrintStatement statement = printer.ToConsole();
    statement.PrintText(c.label, kZone);
    if (c.emptyText) statement.PrintText("", kZone);
    statement.PrintInteger(c.count, kEnd);
    std::string expected = c.label + std::string(28 - c.label.size(), ' ') + IntegerText(c.count);
    // Row gives the text without trailing blanks, so the integer's closing space goes too.
    expected.pop_back();
    EXPECT_EQ(Row(7), expected);
    ExpectCursor(8, 1);
  }
}

TEST_F(ConsolePrint, NextZoneEndsTheLineFromColumn57) {
  struct Case {
    int column;
    int row, columnAfter;
  };
  // Columns here are 1-based, the print column 0-based. From 56 the fill is 1 and the 25 cells
  // left hold it and a further zone, so the cursor stops at 57. From 57 the fill is 14, and 24
  // cells are fewer than the 28 needed, so the line ends.
  const Case cases[] = {{1, 5, 15}, {43, 5, 57}, {56, 5, 57}, {57, 6, 1}, {70, 6, 1}, {80, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    console.ClearScreen();
    console.PlaceCursor(5, c.column);
    printer.ToConsole().PrintText("", kZone);
    ExpectCursor(c.row, c.columnAfter);
    EXPECT_EQ(Row(5), "");
  }
}

TEST_F(ConsolePrint, ItemThatDoesNotFitStartsTheNextRow) {
  struct Case {
    int column;
    std::size_t length;
    bool startsNextRow;
    int row, columnAfter;
  };
  // From 70 there are 11 cells left, too few for 20. From 61 exactly 20 are left, and the cursor
  // then waits at 81 without wrapping. A text of 100 on an empty row is not moved: it wraps after
  // 80 and leaves 20 on row 6.
  const Case cases[] = {
      {70, 20, true, 6, 21}, {61, 20, false, 5, 81}, {1, 100, false, 6, 21},
      {80, 1, false, 5, 81}, {80, 2, true, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " from " << c.column);
    console.ClearScreen();
    console.PlaceCursor(5, c.column);
    printer.ToConsole().PrintText(std::string(c.length, 'x'), kJoin);
    ExpectCursor(c.row, c.columnAfter);
    if (c.startsNextRow) {
      EXPECT_EQ(Row(5), "");
      EXPECT_EQ(Row(6).find('x'), 0u);
    } else {
      EXPECT_EQ(Row(5).find('x'), static_cast<std::size_t>(c.column - 1));
    }
  }
}

TEST_F(ConsolePrint, IntegerThatDoesNotFitStartsTheNextRow) {
  // Six cells are left. The visible "-32768" would fit, but its closing space makes seven, so the
  // whole item moves.
  console.PlaceCursor(5, 75);
  printer.ToConsole().PrintInteger(-32768, kJoin);
  EXPECT_EQ(Row(6), "-32768");
  ExpectCursor(6, 8);
}

TEST_F(ConsolePrint, LineEndAfterAFullRowMovesOneRow) {
  console.PlaceCursor(5, 61);
  // The full row leaves the cursor at 81, and the empty text needs no room, so only the line end
  // moves it: one row, not two.
  printer.ToConsole().PrintText(std::string(20, 'x'), kJoin).PrintText("", kEnd);
  EXPECT_EQ(Row(5), std::string(60, ' ') + std::string(20, 'x'));
  ExpectCursor(6, 1);
}

TEST_F(ConsolePrint, EmptyTextBlanksNothing) {
  console.PlaceCursor(4, 1);
  printer.ToConsole().PrintText("Disk drive not ready", kEnd);
  console.PlaceCursor(4, 1);
  printer.ToConsole().PrintText("", kEnd);
  EXPECT_EQ(Row(4), "Disk drive not ready");
  ExpectCursor(5, 1);
}

TEST(StreamPrint, ZonesAndFitTestUseTheCountedColumn) {
  RecordingDisplay display(true);
  Console console(display);
  MemoryChannels files;
  Printer printer(console, files);
  printer.ToConsole().PrintText("Callers", kZone).PrintText("", kZone).PrintInteger(12, kEnd);
  printer.ToConsole().PrintText(std::string(70, 'a'), kJoin).PrintText(std::string(20, 'b'), kEnd);
  printer.ToConsole().PrintText(std::string(100, 'c'), kEnd);
  printer.ToConsole().PrintText(std::string(56, 'd'), kZone).PrintText("e", kEnd);
  // The two zones after "Callers" add 7 + 14 = 21 blanks. After 70 columns 20 more do not fit, so
  // a line end comes first, while 100 from column 0 stay unbroken. After 56 columns the zone ends
  // the line.
  EXPECT_EQ(display.Output, "Callers" + std::string(21, ' ') + " 12 \r\n" + std::string(70, 'a') +
                                "\r\n" + std::string(20, 'b') + "\r\n" + std::string(100, 'c') +
                                "\r\n" + std::string(56, 'd') + "\r\ne\r\n");
}

// PrintLines is, `times` over, a statement of a text and EndOfStatement for each text: also when
// the first text does not fit in what is left of the row, when the rounds scroll the window or
// wrap a row, on the screen, on a stream and in flowing output.
TEST(AnyConsolePrint, PrintLinesIsOneStatementPerText) {
  const std::string pastTheRowEnd(85, 'w');
  const std::vector<std::vector<std::string_view>> textSets = {
      {"TOLVAREK - Caller Information", "", "Working: "},
      {pastTheRowEnd, "a\tb"},
  };
  for (const bool stream : {false, true}) {
    for (const bool flowing : {false, true}) {
      if (stream && flowing) continue;
      for (const std::vector<std::string_view>& texts : textSets) {
        for (const int row : {1, 3, 22, 24}) {
          // The first text of the first set has 29 characters: it fits from 1 and 40, but from 60
          // only 21 cells are left and from 81 none.
          for (const int startColumn : {1, 40, 60, 81}) {
            // With 0 rounds even the fresh row for a text that does not fit must stay out.
            for (const std::uint64_t times : {0u, 1u, 2u, 3u, 7u}) {
              // Index 0 is the model, printed text by text; index 1 gets the same start and then
              // PrintLines.
              RecordingDisplay displays[] = {RecordingDisplay(stream), RecordingDisplay(stream)};
              Console consoles[] = {Console(displays[0]), Console(displays[1])};
              MemoryChannels files;
              Printer printers[] = {Printer(consoles[0], files), Printer(consoles[1], files)};
              for (Printer& printer : printers) {
                if (!flowing) {
                  printer.TheConsole().ClearScreen();
                  printer.TheConsole().PlaceCursor(row, 1);
                }
                printer.ToConsole().PrintText(
                    std::string(static_cast<std::size_t>(startColumn - 1), 'x'), Separator::Join);
              }
              for (std::uint64_t round = 0; round < times; ++round) {
                for (const std::string_view text : texts) {
                  printers[0].ToConsole().PrintText(text, Separator::EndOfStatement);
                }
              }
              printers[1].PrintLines(texts, times);
              const std::string where = std::to_string(row) + "," + std::to_string(startColumn) +
                                        " x" + std::to_string(times) + " " +
                                        std::string(texts.front()) + (stream ? " stream" : "") +
                                        (flowing ? " flowing" : "");
              EXPECT_EQ(consoles[1].Screen().Cells, consoles[0].Screen().Cells) << where;
              EXPECT_EQ(consoles[1].Screen().CursorRow, consoles[0].Screen().CursorRow) << where;
              EXPECT_EQ(consoles[1].Screen().CursorColumn, consoles[0].Screen().CursorColumn)
                  << where;
              EXPECT_EQ(consoles[1].PrintColumn(), consoles[0].PrintColumn()) << where;
              EXPECT_EQ(displays[1].Output, displays[0].Output) << where;
              // Equal counts are required too, so PrintLines may not show the screen more or less
              // often than the single statements do.
              EXPECT_EQ(displays[1].ShowCount, displays[0].ShowCount) << where;
              EXPECT_EQ(displays[1].Shown.Cells, displays[0].Shown.Cells) << where;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tolvarek
