#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolvarek {

// How the names of drive C: meet the names of the host directory that holds it, on every host:
// host names are given in UTF-8 here (a host that names its files in UTF-16 converts them).

// The drive of a host directory.
inline constexpr char kHostDrive = 'C';

// The components of a full name on drive C:, the empty ones of doubled separators skipped. A
// trailing dot names the same file as none, as in DOS; "." and ".." thereby become names that no
// lookup finds, so nothing can climb above the root. Nothing when the name is not on drive C:.
std::optional<std::vector<std::string>> ComponentsOnHostDrive(std::string_view fullName);

// The DOS name under which a host directory entry appears on drive C:: its UTF-8 name as code page
// 437 with a to z upper-cased. Nothing when DOS could not see the entry (a name too long, with a
// leading dot or a character DOS refuses, or one that code page 437 cannot spell).
std::optional<std::string> DosNameOfHostName(std::string_view hostName);

struct HostEntry {
  std::string HostName;
  std::string DosName;
};

// The entries of one host directory that DOS sees, one for each DOS name, in the order the host
// lists them. When several host entries show the same DOS name ("note.txt" beside "NOTE.TXT"),
// DOS sees only one of them, the same one every time: the entry spelt exactly as the DOS name,
// else the one whose host name sorts first by bytes.
class VisibleEntries {
 public:
  // The next host name the host lists.
  void Add(std::string_view hostName);

  const std::vector<HostEntry>& Entries() const& { return entries_; }
  // From a listing that is done with, as in a loop over VisibleEntriesOf(directory).Entries().
  std::vector<HostEntry> Entries() && { return std::move(entries_); }
  std::optional<std::string> HostNameOf(std::string_view dosName) const;

 private:
  std::vector<HostEntry> entries_;
  std::unordered_map<std::string, std::size_t> indexOfDosName_;
};

}  // namespace tolvarek
