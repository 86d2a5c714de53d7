#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_file_system.h"

namespace tolvarek {

// A path below the host directory that holds drive C:, as the host names its entries (UTF-8),
// outermost first; the empty path is that directory itself.
using HostPath = std::vector<std::string>;

// Why the DOS file system refuses an operation itself, before the host is asked.
enum class HostRefusal { MissingFile, MissingDirectory, NotADirectory, IsADirectory, ReadOnly };

// What a host family gives the DOS file system: the host's own calls on paths below the root.
// This class is declared once and defined by the family the build is for, in its folder under
// src/platform/, with a State of its own. Every refusal of the host is thrown as a DosFault whose
// kind the family's error table gives; the DOS rules (names, case, what is refused) are the file
// system's, not the family's.
class HostTree {
 public:
  // rootDirectory: a host path in UTF-8, relative to the current directory or absolute.
  explicit HostTree(const std::string& rootDirectory);
  ~HostTree();
  HostTree(const HostTree&) = delete;
  HostTree& operator=(const HostTree&) = delete;

  // The names of a directory's entries, in the order the host lists them; names the host cannot
  // spell in UTF-8 are left out.
  std::vector<std::string> List(const HostPath& directory);
  // What stands at a path, the path's last entry not followed: nothing when there is no entry.
  // The facts are those of what the entry reaches, ThroughLink telling a symbolic link (a name
  // surrogate); a link to nothing reaches DosEntryKind::Nothing.
  std::optional<DosFileFacts> Examine(const HostPath& path);

  // Opens a file that exists, through a link if the path is one.
  DosHandle Open(const HostPath& path, DosAccess access);
  enum class Creation {
    New,          // a new file, exclusively: nothing may stand at the path
    Scratch,      // a new file, as New, that an ending signal removes until it is renamed
    ThroughLink,  // the file a symbolic link reaches, created when it is missing
  };
  DosHandle Create(const HostPath& path, Creation how);
  std::size_t ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into);
  // A count below bytes.size() means the disk is full.
  std::size_t WriteAt(DosHandle handle, std::uint64_t offset, std::span<const char> bytes);
  void Truncate(DosHandle handle);
  // The file and the directory entry that names it, to stable storage.
  void Commit(DosHandle handle);
  DosFileFacts FactsOf(DosHandle handle);
  // Releases the handle even when the close reports a failure.
  void Close(DosHandle handle);

  // Removes an entry as a name (a link, not what it points to; a read-only file too).
  void RemoveName(const HostPath& path);
  // Renames an entry over another (replacing), or to a name that is free. What replaces a file
  // takes its mode, owner and group (or attributes and security); what of them it could not
  // take, in the host's words, empty when all was kept. A file that another program holds open,
  // so that it cannot be replaced but can be written, is a sharing violation.
  std::string Rename(const HostPath& from, const HostPath& to, bool replacing);
  void CommitDirectory(const HostPath& directory);

  // For messages to the sysop: a path as the host spells it, and the host's words for a refusal
  // the DOS file system makes.
  std::string Shown(const HostPath& path) const;
  std::string ShownOpenFile(DosHandle handle) const;
  std::string ShortWriteCause(DosHandle handle) const;
  std::string CauseOf(HostRefusal refusal) const;

  // Cuts an open file to a length no greater than its size.
  void CutTo(DosHandle handle, std::uint64_t length);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tolvarek
