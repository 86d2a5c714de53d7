/*
 * Translates between DOS names on drive C: and the names in a host directory.
 * ComponentsOnHostDrive splits a full DOS name into parts, and VisibleEntries, fed one host name
 * at a time, finds the host spelling of such a part.
 */
#include "platform/host_name.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/dos_name.h"

namespace tolvarek {

namespace {

bool Preferred(std::string_view candidate, std::string_view incumbent, std::string_view dosName) {
  const std::string exact = Cp437ToUtf8(dosName);
  // False sorts before true, so the exact spelling wins and bytes decide the rest: "Note.txt"
  // beats "note.txt".
  return std::pair(candidate != exact, candidate) < std::pair(incumbent != exact, incumbent);
}

}  // namespace

std::optional<std::vector<std::string>> ComponentsOnHostDrive(std::string_view fullName) {
  if (fullName.size() < 2 || fullName[0] != kHostDrive || fullName[1] != ':') return std::nullopt;
  std::vector<std::string> components;
  std::string current;
  const auto finish = [&] {
    if (current.empty()) return;
    // Drops a single dot, so ".." becomes "." and not an empty name.
    if (current.back() == '.') current.pop_back();
    components.push_back(std::move(current));
    current.clear();
  };
  for (char c : fullName.substr(2)) {
    if (IsDosSeparator(c)) {
      finish();
    } else {
      current.push_back(c);
    }
  }
  // The last component has no separator after it to finish it.
  finish();
  return components;
}

std::optional<std::string> DosNameOfHostName(std::string_view hostName) {
  std::optional<std::string> name = Utf8ToCp437(hostName);
  if (!name) return std::nullopt;
  for (char& c : *name) c = DosUpperCase(c);
  if (!IsDosName(*name)) return std::nullopt;
  return name;
}

void VisibleEntries::Add(std::string_view hostName) {
  std::optional<std::string> dosName = DosNameOfHostName(hostName);
  if (!dosName) return;
  const auto [index, isNew] = indexOfDosName_.try_emplace(*dosName, entries_.size());
  if (isNew) {
    entries_.push_back({std::string(hostName), std::move(*dosName)});
  } else if (Preferred(hostName, entries_[index->second].HostName, *dosName)) {
    // Only the spelling changes; the entry keeps its place, so the stored indexes stay right.
    entries_[index->second].HostName = hostName;
  }
}

std::optional<std::string> VisibleEntries::HostNameOf(std::string_view dosName) const {
  const auto found = indexOfDosName_.find(std::string(dosName));
  if (found == indexOfDosName_.end()) return std::nullopt;
  return entries_[found->second].HostName;
}

}  // namespace tolvarek
