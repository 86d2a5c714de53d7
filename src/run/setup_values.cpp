/*
 * Judges one typed setting at a time and gives back either the text for tolvarek.def with the
 * folders still to be made, or a sentence that refuses it. CheckSetupValue picks the check by
 * field: texts go through TextFault and are then turned from UTF-8 into code page 437, and paths
 * also pass PathMistake and WalksAbout before their missing folders are listed. TextFault has to
 * come before the conversion, whose result is used without a test. Defaults, dates and the need
 * for quotes are worked out apart from that.
 */
#include "run/setup_values.h"

#include <array>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/dos_name.h"

namespace tolvarek {

namespace {

// Takes off spaces and tabs only. The result points into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string CodePointText(std::uint32_t codePoint) {
  // Room enough for U+, the eight hex digits of a full 32-bit number and the closing zero, 11
  // characters in all.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
  return text;
}

// Why a typed text cannot stand in tolvarek.def as the value it is.
std::optional<std::string> TextFault(std::string_view typed) {
  for (const char c : typed) {
    // Where char is signed, a byte such as E9 is negative and would count as a control character
    // without this cast.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return "holds a control character";
    if (c == '"') {
      return "holds a double quote, which no value of tolvarek.def can hold (a quoted value ends "
             "at the next one)";
    }
  }
  const std::optional<Utf8Character> lacking = FirstWithoutCp437(typed);
  if (!lacking) return std::nullopt;
  // This code point marks a byte that is not part of valid UTF-8, so there is no character to show
  // and the byte is named in hex.
  if (lacking->CodePoint == kNoCodePoint) {
    char byte[8];
    // The inner cast keeps a negative char from being widened to FFFFFFE9; the byte E9 prints as
    // E9.
    std::snprintf(byte, sizeof byte, "%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(lacking->Text.front())));
    return "holds the byte " + std::string(byte) +
           ", which is no UTF-8: type it in a terminal that writes UTF-8";
  }
  return "holds " + std::string(lacking->Text) + " (" + CodePointText(lacking->CodePoint) +
         "), which code page 437, the character set of the board's callers, lacks";
}

CheckedValue Refused(std::string refusal) {
  return {{}, {}, std::move(refusal)};
}

// A component "." or ".." in a path that setup is to write and make.
bool WalksAbout(std::string_view path) {
  std::size_t start = 0;
  // Runs one step past the end, so that the end closes the last component as a separator does.
  // c:\work\..\node1 gives c:, work, .. and node1, and the third is caught; whole components are
  // compared, so a name that merely contains dots passes.
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && !IsDosSeparator(path[at])) continue;
    const std::string_view part = path.substr(start, at - start);
    if (part == "." || part == "..") return true;
    start = at + 1;
  }
  return false;
}

CheckedValue CheckText(SettingField field, std::string_view text) {
  const std::string name(SettingName(field));
  if (text.empty()) {
    return Refused(name + " is needed: " +
                   (field == SettingField::BoardName
                        ? "the bulletins show it after \"Caller Information for\""
                        : "the bulletins show it after the board's name"));
  }
  if (const std::optional<std::string> fault = TextFault(text))
    return Refused(name + " " + std::string(text) + " " + *fault);
  // The conversion cannot come back empty here: TextFault has found a place in code page 437 for
  // each character.
  return {*Utf8ToCp437(text), {}, {}};
}

CheckedValue CheckPath(SettingField field, std::string_view typed, const BoardDrive& drive) {
  const std::string name(SettingName(field));
  if (const std::optional<std::string> fault = TextFault(typed))
    return Refused(name + " " + std::string(typed) + " " + *fault);
  const std::string path = *Utf8ToCp437(typed);
  if (const std::optional<SettingMistake> mistake = PathMistake(field, path, drive))
    return Refused(mistake->Text);
  if (WalksAbout(path)) {
    return Refused(name + " " + std::string(typed) +
                   ": write the path from C:\\ down, without . or .. in it");
  }
  // A missing folder is no reason to refuse. The text stays as typed, so c:\nodes\node1 is kept in
  // lower case while C:\NODES and C:\NODES\NODE1 are listed to be made.
  return {path, MissingFolders(field, path, drive), {}};
}

}  // namespace

CheckedValue CheckSetupValue(SettingField field, std::string_view typed, const BoardDrive& drive) {
  // Only the board name is passed on untrimmed. There is no default label, so a compiler can warn
  // of a new field without a case; such a field would otherwise be checked as LogHandling.
  switch (field) {
    case SettingField::BoardName:
      return CheckText(field, typed);
    case SettingField::NodeNumber:
      return CheckText(field, Trimmed(typed));
    case SettingField::BulletinBase:
    case SettingField::WorkDir:
      return CheckPath(field, Trimmed(typed), drive);
    case SettingField::LogHandling:
      break;
  }
  const std::string_view handling = Trimmed(typed);
  if (handling == "0" || handling == "2") return {std::string(handling), {}, {}};
  return Refused("LogHandling " + std::string(typed) +
                 " is neither 0 nor 2: 0 moves CALLERS.LOG into CALLBACK.LOG after each run, 2 "
                 "leaves it in place");
}

std::optional<std::string> DefaultSetupValue(SettingField field) {
  // Must stand in the order of SettingField, whose number is the index. A list that is too short
  // would still compile and give empty texts at its end.
  static constexpr std::array<std::string_view, kSettingCount> kDefaults{
      "", "1", "C:\\BULLETIN\\CALLINFO", "C:\\WORK", "0"};
  if (field == SettingField::BoardName) return std::nullopt;
  return std::string(kDefaults[static_cast<std::size_t>(field)]);
}

std::optional<CalendarDate> SetupDate(std::string_view typed) {
  static constexpr std::string_view kForm = "00-00-0000";
  // Comes first because the loop below reads typed at each place of the form.
  if (typed.size() != kForm.size()) return std::nullopt;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = typed[i] >= '0' && typed[i] <= '9';
    // A 0 in the form stands for any digit; the hyphens must match exactly.
    if (kForm[i] == '0' ? !digit : typed[i] != kForm[i]) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (typed[i] - '0');
    return value;
  };
  // For 12-22-2026 the year is read from place 6, the month from 0 and the day from 3.
  const CalendarDate date{number(6, 4), number(0, 2), number(3, 2)};
  static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it serves as an index, which keeps the index within 0 to 11.
  // February passes with 29 here, and the leap year is settled below.
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      date.Day > kDays[static_cast<std::size_t>(date.Month - 1)]) {
    return std::nullopt;
  }
  const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
  if (date.Month == 2 && date.Day == 29 && !leap) return std::nullopt;
  return date;
}

bool NeedsQuotes(std::string_view text) {
  // The empty text must be tested first, since front and back are undefined on it.
  return text.empty() || text.find(',') != std::string_view::npos || text.front() == ' ' ||
         text.back() == ' ';
}

}  // namespace tolvarek
