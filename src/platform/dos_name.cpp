#include "platform/dos_name.h"

namespace tolvarek {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char UpperCaseLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace

std::string CanonicalDosName(std::string_view fullName) {
  std::string canonical;
  canonical.reserve(fullName.size() + 1);
  bool separatorDue = false;
  for (char c : fullName) {
    if (IsSeparator(c)) {
      separatorDue = true;
      continue;
    }
    if (separatorDue) canonical.push_back('\\');
    separatorDue = false;
    canonical.push_back(UpperCaseLetter(c));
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
