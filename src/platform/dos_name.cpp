#include "platform/dos_name.h"

#include <algorithm>

namespace tolvarek {

namespace {

constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|";

bool IsNameCharacter(char c) {
  return !IsRefusedInDosName(c) && !IsDosSeparator(c) && c != '.' &&
         kDosWildcards.find(c) == std::string_view::npos;
}

bool IsNamePiece(std::string_view piece, std::size_t maxLength) {
  return !piece.empty() && piece.size() <= maxLength &&
         std::all_of(piece.begin(), piece.end(), IsNameCharacter);
}

}  // namespace

bool IsRefusedInDosName(char c) {
  return static_cast<unsigned char>(c) < 32 || kRefusedCharacters.find(c) != std::string_view::npos;
}

bool IsDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsNamePiece(name, kNamePartLength);
  return IsNamePiece(name.substr(0, dot), kNamePartLength) &&
         IsNamePiece(name.substr(dot + 1), kExtensionLength);
}

std::string CanonicalDosName(std::string_view fullName) {
  std::string canonical;
  canonical.reserve(fullName.size() + 1);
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
  return canonicalName.substr(0, last == first ? last + 1 : last);
}

}  // namespace tolvarek
