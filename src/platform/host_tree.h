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

// Where a path leads once every symbolic link on the way to its last entry is followed: the folder
// that holds the entry the links end at, as a host path from the root of the host with that
// folder's own links resolved (a HostTree takes it as its root), and the entry's name there. A
// link to nothing leads to the name it points at.
struct HostTarget {
  std::string Folder;
  std::string Name;
};

// What a renamed file replaces at its new name.
enum class Replaced {
  Nothing,               // the name is free
  TakingItsAttributes,   // a file whose mode, owner and group (or attributes and security) the
                         // renamed file takes
  KeepingOwnAttributes,  // a file the renamed one replaces as it is (a scratch file that already
                         // took them)
};

// Why the DOS file system refuses an operation itself, before the host is asked.
enum class HostRefusal {
  MissingFile,
  MissingDirectory,
  NotADirectory,
  IsADirectory,
  ReadOnly,
  LinkLoop,
};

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
  // surrogate); a link to nothing reaches DosEntryKind::Nothing, a loop of links
  // DosEntryKind::LinkLoop.
  std::optional<DosFileFacts> Examine(const HostPath& path);

  // Opens a file that exists, through a link if the path is one, without waiting for a writer or
  // reader (a FIFO): what is opened and turns out to be no regular file is refused.
  DosHandle Open(const HostPath& path, DosAccess access);
  enum class Creation {
    New,          // a new file, exclusively: nothing may stand at the path
    ThroughLink,  // the file a symbolic link reaches, created when it is missing
  };
  DosHandle Create(const HostPath& path, Creation how);
  // The scratch file of a replacement: a new file at path, exclusively and never through a link,
  // which an ending signal removes until it is renamed or removed (its name is noted before it is
  // created). It is never more open than the file it replaces: it is made for its owner alone, or
  // with the replaced file's mode where that is stricter, and takes the replaced file's owner,
  // group, mode and access control list before a byte is written. NotKept: what it could not
  // take, in the host's words, empty when all was.
  struct ScratchFile {
    DosHandle Handle = 0;
    std::string NotKept;
  };
  ScratchFile CreateScratch(const HostPath& path, const std::optional<HostPath>& replaced);
  // Gives a file that replaces nothing, once it is written, the mode any new file gets; what could
  // not be given, in the host's words.
  std::string GiveNewFileMode(DosHandle handle);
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
  // Renames an entry over another, or to a name that is free. What of the replaced file's mode,
  // owner and group the renamed file could not take, in the host's words, empty when all was
  // kept. A file that another program holds open, so that it cannot be replaced but can be
  // written, is a sharing violation.
  std::string Rename(const HostPath& from, const HostPath& to, Replaced replaced);
  void CommitDirectory(const HostPath& directory);
  // Where a path leads after its links (see HostTarget); a loop of links is refused as access
  // denied, a link into a folder that does not exist as a missing path. The empty path leads to
  // the tree's own folder, as the host resolves it, with no name.
  HostTarget FollowLinks(const HostPath& path);
  // Whether the program may create and remove entries in a directory, as far as the host tells
  // before trying.
  bool TakesNewEntries(const HostPath& directory);

  // For messages to the sysop: a path as the host spells it, and the host's words for a refusal
  // the DOS file system makes.
  std::string Shown(const HostPath& path) const;
  std::string ShownOpenFile(DosHandle handle) const;
  std::string ShortWriteCause(DosHandle handle) const;
  std::string CauseOf(HostRefusal refusal) const;

  // An exclusive lock on the file at a path, opened for reading only and created empty when it is
  // missing (through a link too), taken without waiting and held until the tree ends or the
  // process does; false when another holder has it.
  bool TakeLock(const HostPath& path);
  // Whether a lock is held on the file at a path, by a shared lock tried and given back at once;
  // false for a missing file.
  bool LockHeld(const HostPath& path);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tolvarek
