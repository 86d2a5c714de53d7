#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvarek {

// The rules of DOS names, one place for the name check, the file systems and the wildcard match.

// A name part of one to eight characters, and after a dot an extension of one to three.
inline constexpr std::size_t kNamePartLength = 8;
inline constexpr std::size_t kExtensionLength = 3;

// A backslash or a slash ends a component of a path.
inline constexpr std::string_view kDosSeparators = "\\/";
constexpr bool IsDosSeparator(char c) {
  return c == '\\' || c == '/';
}

// The wildcards of a name pattern.
inline constexpr std::string_view kDosWildcards = "*?";

// Names are upper-cased a to z only; every other byte (codes 128 to 255 too) stays as it is.
constexpr char DosUpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// A character no DOS name may hold: a control code (below 32), or one of the eleven
// " + , : ; < = > [ ] |. (Separators, dots and the wildcards * and ? have rules of their own.)
bool IsRefusedInDosName(char c);

// Why a name (code page 437) is not one that a DOS directory can hold, for the sysop who gave it;
// a name is a name part of one to eight characters, optionally a dot and an extension of one to
// three, none of them holding a refused character, a wildcard or a separator.
enum class DosNameFault {
  None,
  Empty,
  RefusedCharacter,  // see IsRefusedInDosName
  Wildcard,
  Separator,
  BeginsWithDot,
  TwoDots,
  LongName,       // more than eight characters before the dot, or without one
  EndsWithDot,    // a dot and no extension
  LongExtension,  // more than three characters after the dot
};
DosNameFault FaultOfDosName(std::string_view name);

// Whether a name (code page 437, upper-case) is one that a DOS directory can hold.
inline bool IsDosName(std::string_view name) {
  return FaultOfDosName(name) == DosNameFault::None;
}

// One spelling for every way of writing a full DOS name: slashes become backslashes, empty
// components ("\\" in a row) go, a to z become A to Z. "c:/work//x.log" and "C:\WORK\X.LOG" name
// the same file; the root is "C:\".
std::string CanonicalDosName(std::string_view fullName);

// The directory that holds a file or directory given by its canonical name ("C:\" for the root's
// entries, and for the root itself).
std::string_view CanonicalParent(std::string_view canonicalName);

}  // namespace tolvarek
