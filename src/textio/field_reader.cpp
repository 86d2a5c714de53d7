#include "textio/field_reader.h"

#include "textio/error_number.h"
#include "textio/integer_field.h"

namespace tolvarek {

namespace {

enum class FieldKind { Text, Integer };

void SkipSpaces(InputFile& file) {
  while (file.TakeIf(' ')) {
  }
}

// After the CR that ends a line: an LF right after it belongs to the line end.
void TakeRestOfLineEnd(InputFile& file) {
  file.TakeIf('\n');
  file.TakeLines(1);
}

// After a closing quote, or after the space that ended an integer field: spaces are skipped, then
// a comma is taken, or a CR with an LF right after it; anything else stays for the next read.
void TakeSeparator(InputFile& file) {
  SkipSpaces(file);
  if (file.TakeIf(',')) return;
  if (file.TakeIf('\r')) TakeRestOfLineEnd(file);
}

void StartField(InputFile& file) {
  SkipSpaces(file);
  if (file.Peek() == kEndOfFile) Raise(ErrorNumber::InputPastEndOfFile);
}

// From the opening quote to the closing one, or to the end of the file when none comes. Line ends
// inside are kept, and counted as lines as a line read would count them.
std::string ReadQuotedText(InputFile& file) {
  file.Advance();
  std::string value;
  bool afterLineFeed = false;
  for (int c = file.Peek(); c != kEndOfFile; c = file.Peek()) {
    file.Advance();
    if (c == '"') {
      TakeSeparator(file);
      break;
    }
    if (c == '\0') continue;
    AppendReadText(value, static_cast<char>(c));
    if (c == '\r' && !afterLineFeed) {
      if (file.Peek() == '\n') AppendReadText(value, '\n');
      TakeRestOfLineEnd(file);
    }
    afterLineFeed = c == '\n';
  }
  return value;
}

// The characters of an unquoted field; the comma or line end that ends it is taken. An LF never
// ends it (a text field drops it, an integer field keeps it), and a CR right after LFs is dropped.
std::string ReadUnquotedCharacters(InputFile& file, FieldKind kind) {
  std::string characters;
  bool afterLineFeed = false;
  for (int c = file.Peek(); c != kEndOfFile; c = file.Peek()) {
    file.Advance();
    if (c == ',') break;
    if (c == '\r') {
      if (afterLineFeed) {
        afterLineFeed = false;
        continue;
      }
      TakeRestOfLineEnd(file);
      break;
    }
    if (c == ' ' && kind == FieldKind::Integer) {
      TakeSeparator(file);
      break;
    }
    if (c == '\n') {
      afterLineFeed = true;
      if (kind == FieldKind::Integer) AppendReadText(characters, '\n');
      continue;
    }
    if (c == '\0') continue;
    afterLineFeed = false;
    AppendReadText(characters, static_cast<char>(c));
  }
  return characters;
}

// Leading spaces and tabs go, trailing spaces go (trailing tabs stay); when a quote comes first
// after the leading blanks, the value is what lies between it and the next quote, untrimmed.
std::string UnquotedTextValue(std::string_view characters) {
  const std::size_t start = characters.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  if (characters[start] == '"') {
    const std::size_t close = characters.find('"', start + 1);
    const std::size_t length =
        close == std::string_view::npos ? std::string_view::npos : close - start - 1;
    return std::string(characters.substr(start + 1, length));
  }
  const std::size_t end = characters.find_last_not_of(' ') + 1;
  return std::string(characters.substr(start, end - start));
}

}  // namespace

std::string ReadInputTextField(InputFile& file) {
  StartField(file);
  if (file.Peek() == '"') return ReadQuotedText(file);
  return UnquotedTextValue(ReadUnquotedCharacters(file, FieldKind::Text));
}

std::int16_t ReadInputIntegerField(InputFile& file) {
  StartField(file);
  return IntegerFieldValue(ReadUnquotedCharacters(file, FieldKind::Integer));
}

}  // namespace tolvarek
