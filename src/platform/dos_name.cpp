/*
 * Judges single names by the 8.3 rules and brings full names to one spelling. FaultOfDosName
 * reports only the first fault it meets, looking at the characters before the dots and lengths.
 * CanonicalParent looks for backslashes alone, so it needs a name that CanonicalDosName has made.
 */
#include "platform/dos_name.h"

namespace tolvarek {

namespace {

constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|";

DosNameFault FaultOfCharacter(char c) {
  if (IsRefusedInDosName(c)) return DosNameFault::RefusedCharacter;
  if (kDosWildcards.find(c) != std::string_view::npos) return DosNameFault::Wildcard;
  if (IsDosSeparator(c)) return DosNameFault::Separator;
  return DosNameFault::None;
}

}  // namespace

bool IsRefusedInDosName(char c) {
  // Without the cast, a signed char would make codes 128 to 255 negative and refuse them as
  // control codes.
  return static_cast<unsigned char>(c) < 32 || kRefusedCharacters.find(c) != std::string_view::npos;
}

DosNameFault FaultOfDosName(std::string_view name) {
  if (name.empty()) return DosNameFault::Empty;
  for (const char c : name) {
    if (const DosNameFault fault = FaultOfCharacter(c); fault != DosNameFault::None) return fault;
  }
  const std::size_t dot = name.find('.');
  if (dot == 0) return DosNameFault::BeginsWithDot;
  if (dot == std::string_view::npos) {
    return name.size() > kNamePartLength ? DosNameFault::LongName : DosNameFault::None;
  }
  if (name.find('.', dot + 1) != std::string_view::npos) return DosNameFault::TwoDots;
  if (dot > kNamePartLength) return DosNameFault::LongName;
  // For "CALLINFO.CLR" the size is 12 and the dot is at 8, which leaves 12 - 8 - 1 = 3.
  const std::size_t extension = name.size() - dot - 1;
  if (extension == 0) return DosNameFault::EndsWithDot;
  return extension > kExtensionLength ? DosNameFault::LongExtension : DosNameFault::None;
}

std::string CanonicalDosName(std::string_view fullName) {
  std::string canonical;
  canonical.reserve(fullName.size() + 1);
  // A separator is written only when another character follows, so a run of them becomes one and a
  // trailing one is dropped: "c:/work//" gives "C:\WORK".
  bool separatorDue = false;
  for (char c : fullName) {
    if (IsDosSeparator(c)) {
      separatorDue = true;
      continue;
    }
    if (separatorDue) canonical.push_back('\\');
    separatorDue = false;
    canonical.push_back(DosUpperCase(c));
  }
  // The drive alone ("C:") is its root.
  if (canonical.find('\\') == std::string::npos) canonical.push_back('\\');
  return canonical;
}

std::string_view CanonicalParent(std::string_view canonicalName) {
  const std::size_t last = canonicalName.rfind('\\');
  if (last == std::string_view::npos) return canonicalName;
  const std::size_t first = canonicalName.find('\\');
  // The root's backslash is kept: "C:\WORK" has its only one at 2 and gives "C:\", while
  // "C:\WORK\CALLERS.LOG" is cut at 7 and gives "C:\WORK".
  return canonicalName.substr(0, last == first ? last + 1 : last);
}

}  // namespace tolvarek
