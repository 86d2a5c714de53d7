#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "doubles/crash_states.h"
#include "platform/dos_failure.h"
#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"

namespace tolvarek {

// A DOS disk in memory, for tests and fuzzers: drive C: only, its current directory the root.
// Names are full DOS names, in any of their spellings (see CanonicalDosName). It refuses what
// the host refuses: a missing file is "file not found" and a missing directory "path not found";
// read-only files are refused ("access denied") for writing, removing and as a rename target.
// A file may have several names, and a name may be a symbolic link to another name, whose file
// may be missing, as on the host.
//
// Every call of a file operation (everything below but the drive and directory queries, which DOS
// answers from memory) is one operation, numbered from 1 over the fake's life. Any operation can
// be made to fail, with no effect on the disk, so that tests can break a drive at every point of
// a run. A Close that fails still releases its handle, as DosFileSystem promises.
//
// Beside what the programs see, the disk keeps what a power failure could leave of it (see
// CrashStates): a commit of a file brings its bytes and its directory's names to stable storage,
// a commit of a directory its names.
class FakeFileSystem : public DosFileSystem {
 public:
  FakeFileSystem();

  // Setting up and inspecting the disk; none of these is an operation, and what they set up is
  // on the disk for good.
  // Adds a directory and every directory above it.
  void AddDirectory(std::string_view fullName);
  // Adds a file, creating its directories, or gives one that exists these bytes.
  void AddFile(std::string_view fullName, std::string_view bytes, bool readOnly = false);
  // A second name of an existing file, or a symbolic link to a name, which need not exist.
  void AddHardLink(std::string_view fullName, std::string_view existingFullName);
  void AddSymbolicLink(std::string_view fullName, std::string_view targetFullName);
  void SetReadOnly(std::string_view fullName, bool readOnly = true);
  // The bytes of the file a name reaches (through a link too).
  std::optional<std::string> Contents(std::string_view fullName) const;
  // Whether an entry that is not a directory (a file or a link) has that name.
  bool Exists(std::string_view fullName) const;
  bool IsSymbolicLink(std::string_view fullName) const;
  // The canonical full names of all files, in order.
  std::vector<std::string> FileNames() const;
  int OpenHandleCount() const { return static_cast<int>(handles_.size()); }

  // Fault injection.
  std::uint64_t OperationCount() const { return operationCount_; }
  // Operations first to first + count - 1 throw DosFault(kind) and do nothing else.
  void FailOperations(std::uint64_t first, std::uint64_t count, DosFailure kind);
  // Operation n, if it is a WriteAt, writes only half its bytes and returns that count.
  void FailWithShortWrite(std::uint64_t operation);
  // From now on files may grow by this many bytes in all; a write beyond it comes back short.
  void SetFreeSpace(std::uint64_t bytes);
  // One line per operation ("7 ReadAt C:\WORK\CALLERS.LOG @65536"), with its refusal if any.
  const std::vector<std::string>& OperationLog() const { return log_; }

  // Power failures.
  // Calls observer at the start of every operation, that is with the disk as the operation before
  // left it.
  void BeforeEachOperation(std::function<void()> observer) { observer_ = std::move(observer); }
  // Every state a power failure now could leave the disk in.
  void ForEachCrashImage(const std::function<void(const CrashStates::Image&)>& visit) const {
    crashStates_.ForEachImage(visit);
  }

  char CurrentDrive() const override { return 'C'; }
  bool DriveExists(char drive) const override { return drive == 'C'; }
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
  // Nothing of a replaced file's owner or mode is lost on this disk.
  std::string Rename(const std::string& fromFullName, const std::string& toFullName) override;
  void CommitDirectory(const std::string& directoryFullName) override;
  DosFilePlace PlaceOf(const std::string& fullName) override;
  DosReplacement BeginReplacement(const std::string& fullName, bool mayWriteInPlace) override;
  std::string FinishReplacement(DosHandle handle) override;
  void AbandonReplacement(DosHandle handle) override;
  // The disk's host paths are its full DOS names; a write comes back short for want of room.
  std::string HostPathOf(const std::string& fullName) const override { return fullName; }
  std::string HostPathOfOpenFile(DosHandle handle) const override;
  std::string ShortWriteCause(DosHandle) const override { return "disk full"; }
  // Locks are held by file, whatever name reaches it; this program's lock, until the disk ends.
  bool TakeLock(const std::string& fullName) override;
  bool LockHeld(const std::string& fullName) override;
  // Setting up: another program holds the lock on the file a name reaches, which is added, empty,
  // when it is missing; not an operation.
  void HoldLockElsewhere(std::string_view fullName);

 private:
  enum class LockHolder { Nobody, ThisProgram, AnotherProgram };
  struct File {
    std::string Bytes;
    bool ReadOnly = false;
    CrashStates::FileId Id = 0;
    std::int64_t LastWritten = 0;
    LockHolder Lock = LockHolder::Nobody;
  };
  // A name of a file: its own directory entry, or a symbolic link to another name.
  struct Entry {
    std::shared_ptr<File> Node;
    std::optional<std::string> LinkTo;
  };
  // An open handle keeps its file alive, also after the file is removed, as on the host.
  struct OpenFile {
    std::string Name;
    std::shared_ptr<File> Node;
    DosAccess Access = DosAccess::Read;
  };
  struct PlannedFailure {
    std::uint64_t First = 0;
    std::uint64_t Last = 0;
    DosFailure Kind = DosFailure::GeneralFailure;
  };

  std::uint64_t BeginOperation(std::string_view operation, std::string_view subject);
  [[noreturn]] void Refuse(DosFailure kind);
  OpenFile& HandleFor(DosHandle handle);
  // The entry of a canonical name, refusing a missing directory or file.
  const Entry& ExistingEntry(const std::string& name);
  // The file an entry reaches; nothing for a link to a name that holds no file.
  std::shared_ptr<File> Reached(const Entry& entry) const;
  // The file a canonical name reaches, refusing a missing directory or file.
  std::shared_ptr<File> ExistingFile(const std::string& name);
  // Names a new file, empty, at a canonical name whose directory exists.
  std::shared_ptr<File> AddNewFile(const std::string& name);
  void RequireParentDirectory(const std::string& name);
  std::shared_ptr<File> NewFile(std::string_view bytes, bool readOnly);
  DosHandle NewHandle(const std::string& name, std::shared_ptr<File> node, DosAccess access);
  DosFileFacts FactsOfFile(const File& file) const;
  // The name of the entry a name leads to after its links (a link to nothing: the name it points
  // at); the name itself when it is none.
  std::string FollowedName(const std::string& name) const;
  DosFilePlace PlaceOfName(const std::string& name) const;
  // How many bytes of a write of count bytes at offset the free space lets through.
  std::size_t FittingBytes(const File& file, std::uint64_t offset, std::size_t count) const;
  // Gives back the space of a file that has lost its last name.
  void ReleaseIfUnnamed(const File& file);

  std::set<std::string> directories_;
  std::map<std::string, Entry> files_;
  std::map<DosHandle, OpenFile> handles_;
  // A replacement under way: the name it replaces, the file it leads to, its scratch name (none
  // when it is written in place).
  struct Replacing {
    std::string Name;
    std::string Target;
    std::optional<std::string> Scratch;
  };
  std::map<DosHandle, Replacing> replacing_;
  std::map<std::string, DosFilePlace> firstPlaces_;
  DosHandle nextHandle_ = 5;
  CrashStates::FileId nextFileId_ = 1;
  // Counts the changes of bytes, for DosFileFacts::LastWritten.
  std::int64_t clock_ = 0;
  std::uint64_t operationCount_ = 0;
  std::vector<PlannedFailure> failures_;
  std::set<std::uint64_t> shortWrites_;
  std::optional<std::uint64_t> freeSpace_;
  std::vector<std::string> log_;
  std::function<void()> observer_;
  CrashStates crashStates_;
};

}  // namespace tolvarek
