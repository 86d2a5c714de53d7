#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_failure.h"
#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"
#include "platform/host_replacement.h"
#include "platform/host_tree.h"

namespace tolvarek {

// Drive C: on a host directory, the way a DOS emulator mounts a host folder, the same on every
// host: the current directory is the root; each component of a name is looked up without regard
// to the case of a to z among the host entries a DOS directory could hold, so that nothing above
// the root is ever reached; a new file gets its DOS name in upper case; a read-only file is
// refused for writing, removing and as a rename target; what is not a file (a directory, a FIFO,
// a device) is refused as one. The host family gives only its calls on host paths (HostTree).
class HostTreeFileSystem final : public DosFileSystem {
 public:
  explicit HostTreeFileSystem(const std::string& rootDirectory);

  char CurrentDrive() const override;
  bool DriveExists(char drive) const override;
  std::string CurrentDirectory(char drive) const override;

  DosHandle OpenExisting(const std::string& fullName, DosAccess access) override;
  DosHandle Create(const std::string& fullName) override;

  std::size_t ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) override;
  std::size_t WriteAt(DosHandle handle, std::uint64_t offset, std::span<const char> bytes) override;
  void Truncate(DosHandle handle) override;
  void Commit(DosHandle handle) override;
  DosFileFacts FactsOf(DosHandle handle) override;
  void Close(DosHandle handle) override;

  std::vector<std::string> ListNormalFiles(const std::string& directoryFullName) override;
  DosFileFacts FactsOf(const std::string& fullName) override;
  void Remove(const std::string& fullName) override;
  std::string Rename(const std::string& fromFullName, const std::string& toFullName) override;
  void CommitDirectory(const std::string& directoryFullName) override;

  DosFilePlace PlaceOf(const std::string& fullName) override;
  DosReplacement BeginReplacement(const std::string& fullName, bool mayWriteInPlace) override;
  std::string FinishReplacement(DosHandle handle) override;
  void AbandonReplacement(DosHandle handle) override;

  std::string HostPathOf(const std::string& fullName) const override;
  std::string HostPathOfOpenFile(DosHandle handle) const override;
  std::string ShortWriteCause(DosHandle handle) const override;

  bool TakeLock(const std::string& fullName) override;
  bool LockHeld(const std::string& fullName) override;

 private:
  // A full name as found on the host: its directory exists; its last entry may not.
  struct Found {
    HostPath Directory;
    // The host name found, or the one a new entry gets: its DOS name, upper-case, in UTF-8.
    std::string Name;
    std::optional<DosFileFacts> Facts;
    HostPath Path() const;
  };

  [[noreturn]] void Refuse(DosFailure kind, HostRefusal refusal) const;
  std::vector<std::string> ComponentsOf(std::string_view fullName) const;
  std::optional<std::string> HostNameIn(const HostPath& directory, std::string_view dosName) const;
  HostPath HostDirectory(std::span<const std::string> directories) const;
  Found Find(std::string_view fullName) const;
  // The facts of a file that is there, to read, write, remove or rename.
  const DosFileFacts& ExistingFile(const Found& found) const;
  void RefuseReadOnly(const DosFileFacts& facts) const;

  // Where a name found leads after its links, and what stands there.
  struct Reached {
    HostTarget Target;
    DosFilePlace Place;
  };
  Reached Reach(const Found& found);
  // The place of a name as it is now, refused when it no longer leads to the first one found.
  Reached ReachAsFirstFound(const std::string& fullName);

  // A handle of this file system: one of the tree's, or a replacement's under way, which
  // outlives the close of its file until it is finished or given up.
  struct Opened {
    DosHandle TreeHandle = 0;
    std::string FullName;
    std::unique_ptr<HostReplacement> Replacement;
    bool Open = true;
  };
  DosHandle Register(Opened opened);
  Opened& OpenedOf(DosHandle handle);
  const Opened& OpenedOf(DosHandle handle) const;

  // Mutable: the host is asked (its directories listed) to answer the questions of const calls.
  mutable HostTree tree_;
  std::unordered_map<DosHandle, Opened> opened_;
  DosHandle nextHandle_ = 1;
  // The folders the run has reached by DOS names, where a replacement's scratch file takes the
  // board's own scratch name.
  std::set<std::pair<std::uint64_t, std::uint64_t>> dosFolders_;
  // The place first found for each full name (canonical).
  std::map<std::string, DosFilePlace> firstPlaces_;
};

}  // namespace tolvarek
