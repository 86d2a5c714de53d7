#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textio/output_channels.h"

namespace tolvarek {

class Console;
class Printer;

enum class Separator { Join, NextZone, EndOfStatement };
inline constexpr int kPrintZoneWidth = 14;

// The printed form of an integer: a sign position (space or hyphen), the digits, one space.
std::string IntegerText(std::int64_t value);

// One print statement: items, each with its separator, to the console or to one output file.
// A statement to a file is assembled whole and handed to the file at its EndOfStatement, so a
// statement that fails writes nothing and can simply be made again. After EndOfStatement the
// statement is over.
class PrintStatement {
 public:
  PrintStatement& BeginQuotedOutput();
  PrintStatement& PrintText(std::string_view text, Separator separator);
  PrintStatement& PrintInteger(std::int64_t value, Separator separator);

 private:
  friend class Printer;
  PrintStatement(Printer& printer, FileNumber file);
  PrintStatement& ApplySeparator(Separator separator);

  Printer& printer_;
  FileNumber file_;  // 0: the console, also once the statement is over
  bool quoted_ = false;
};

class Printer {
 public:
  Printer(Console& console, OutputChannels& files);

  // A statement to the console.
  PrintStatement ToConsole();
  // A statement to an output file: error 52 for a number not open, 54 for an input file.
  PrintStatement SelectOutput(FileNumber file);

  // One statement to the console for each text, the text and EndOfStatement, `times` over.
  void PrintLines(std::span<const std::string_view> texts, std::uint64_t times);

  Console& TheConsole() { return console_; }

 private:
  friend class PrintStatement;
  void Put(FileNumber file, std::string_view bytes);
  void FitOnRow(FileNumber file, std::size_t length);
  void NextZone(FileNumber file);
  void EndLine(FileNumber file);
  std::uint8_t FileColumn() const;

  Console& console_;
  OutputChannels& files_;
  std::string statement_;  // the bytes of the file statement being assembled, reused
  std::uint8_t statementStartColumn_ = 0;
};

}  // namespace tolvarek
