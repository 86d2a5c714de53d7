#include "textio/printer.h"

#include <array>
#include <charconv>

#include "textio/console.h"
#include "textio/print_column.h"

namespace tolvarek {

namespace {

constexpr FileNumber kConsoleChannel = 0;
constexpr std::string_view kZoneFill = "              ";
static_assert(kZoneFill.size() == kPrintZoneWidth);
constexpr std::string_view kFileLineEnd = "\r\n";

// The quoted form of an integer: its printed form without the sign position of a value that is
// not negative and without the trailing space.
std::string_view QuotedDigits(std::string_view integerText) {
  integerText.remove_suffix(1);
  if (integerText.front() == ' ') integerText.remove_prefix(1);
  return integerText;
}

}  // namespace

std::string IntegerText(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t magnitude = value < 0 ? 0 - bits : bits;
  std::array<char, 20> digits{};
  char* end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude).ptr;
  std::string text(1, value < 0 ? '-' : ' ');
  text.append(digits.data(), end);
  text += ' ';
  return text;
}

PrintStatement::PrintStatement(Printer& printer, FileNumber file)
    : printer_(printer), file_(file) {}

PrintStatement& PrintStatement::BeginQuotedOutput() {
  quoted_ = true;
  return *this;
}

PrintStatement& PrintStatement::PrintText(std::string_view text, Separator separator) {
  if (file_ == kConsoleChannel && !quoted_ && separator == Separator::EndOfStatement) {
    printer_.FitOnRow(file_, text.size());
    printer_.console_.PutLine(text);
    return *this;
  }
  if (quoted_) {
    printer_.Put(file_, "\"");
    printer_.Put(file_, text);
    printer_.Put(file_, "\"");
  } else {
    printer_.FitOnRow(file_, text.size());
    printer_.Put(file_, text);
  }
  return ApplySeparator(separator);
}

PrintStatement& PrintStatement::PrintInteger(std::int64_t value, Separator separator) {
  const std::string text = IntegerText(value);
  if (quoted_) {
    printer_.Put(file_, QuotedDigits(text));
  } else {
    printer_.FitOnRow(file_, text.size());
    printer_.Put(file_, text);
  }
  return ApplySeparator(separator);
}

PrintStatement& PrintStatement::ApplySeparator(Separator separator) {
  switch (separator) {
    case Separator::Join:
      if (quoted_) printer_.Put(file_, ",");
      break;
    case Separator::NextZone:
      if (quoted_) {
        printer_.Put(file_, ",");
      } else {
        printer_.NextZone(file_);
      }
      break;
    case Separator::EndOfStatement:
      printer_.EndLine(file_);
      file_ = kConsoleChannel;
      quoted_ = false;
      break;
  }
  return *this;
}

Printer::Printer(Console& console, OutputChannels& files) : console_(console), files_(files) {}

PrintStatement Printer::ToConsole() {
  return PrintStatement(*this, kConsoleChannel);
}

PrintStatement Printer::SelectOutput(FileNumber file) {
  statementStartColumn_ = files_.OutputColumn(file);
  statement_.clear();
  return PrintStatement(*this, file);
}

void Printer::Put(FileNumber file, std::string_view bytes) {
  if (file == kConsoleChannel) {
    console_.PutText(bytes);
  } else {
    statement_.append(bytes);
  }
}

// Only the first text of the first round can need a fresh row: each later one starts where a
// line end left the cursor, at the start of a row.
void Printer::PrintLines(std::span<const std::string_view> texts, std::uint64_t times) {
  if (times == 0 || texts.empty()) return;
  FitOnRow(kConsoleChannel, texts.front().size());
  console_.PutLines(texts, times);
}

// Only the console has a line width: an item that does not fit in the rest of the row starts
// the next one, unless the row is still empty.
void Printer::FitOnRow(FileNumber file, std::size_t length) {
  if (file != kConsoleChannel) return;
  const int column = console_.PrintColumn();
  if (column != 0 && static_cast<std::ptrdiff_t>(length) > kScreenColumns - column) {
    console_.LineEnd();
  }
}

// On the console a zone needs its full 14 columns before the row end, so the zone at column 71
// is never used: from column 57 on the line ends instead.
void Printer::NextZone(FileNumber file) {
  const int column = file == kConsoleChannel ? console_.PrintColumn() : FileColumn();
  const int fill = kPrintZoneWidth - column % kPrintZoneWidth;
  if (file == kConsoleChannel && kScreenColumns - column < fill + kPrintZoneWidth) {
    console_.LineEnd();
  } else {
    Put(file, kZoneFill.substr(0, static_cast<std::size_t>(fill)));
  }
}

// A file statement reaches its file whole, here, or not at all.
void Printer::EndLine(FileNumber file) {
  if (file == kConsoleChannel) {
    console_.LineEnd();
    return;
  }
  statement_.append(kFileLineEnd);
  files_.WriteStatement(file, statement_, 0);
}

// Counted only when a zone needs it: most file statements (every line of the archive) never
// ask. The counter is 8 bits wide and wraps.
std::uint8_t Printer::FileColumn() const {
  return static_cast<std::uint8_t>(ColumnAfter(statementStartColumn_, statement_));
}

}  // namespace tolvarek
