#include "textio/wildcard.h"

#include <array>
#include <cstddef>

#include "platform/dos_name.h"

namespace tolvarek {

namespace {

// The directory-entry form of a name: name part and extension padded with spaces to 8 and 3
// characters. In a pattern, "*" becomes "?" up to the end of its part.
using EntryName = std::array<char, kNamePartLength + kExtensionLength>;

void FillPart(std::string_view part, char* into, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (i < part.size() && part[i] == '*') {
      for (; i < length; ++i) into[i] = '?';
      return;
    }
    into[i] = i < part.size() ? part[i] : ' ';
  }
}

EntryName ToEntryName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view namePart = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  EntryName entry;
  FillPart(namePart, entry.data(), kNamePartLength);
  FillPart(extension, entry.data() + kNamePartLength, kExtensionLength);
  return entry;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const EntryName wanted = ToEntryName(pattern);
  const EntryName entry = ToEntryName(name);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != entry[i]) return false;
  }
  return true;
}

}  // namespace tolvarek
