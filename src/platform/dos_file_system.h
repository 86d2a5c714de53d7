#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tolvarek {

using DosHandle = int;

enum class DosAccess { Read, Write };

// Which file on which volume a name or a handle reaches: two with the same identity reach the same
// bytes, whatever names lead there (a second directory entry, a symbolic link).
struct DosFileIdentity {
  std::uint64_t Volume = 0;
  std::uint64_t Index = 0;
  friend bool operator==(const DosFileIdentity&, const DosFileIdentity&) = default;
};

// What a name reaches: a file of the disk, a directory, something else that is no file a DOS
// program can read or write (a FIFO, a socket, a device), nothing at all (a symbolic link whose
// target is missing), or a symbolic link in a loop of links, which reaches nothing either.
enum class DosEntryKind { NormalFile, Directory, NotAFile, Nothing, LinkLoop };

// What the file system keeps about a file beside its bytes.
struct DosFileFacts {
  DosFileIdentity Identity;
  std::uint64_t Size = 0;
  // When its bytes last changed, in the file system's own units: only ever compared.
  std::int64_t LastWritten = 0;
  // How many directory entries name the file.
  std::uint32_t Links = 1;
  bool ReadOnly = false;
  DosEntryKind Kind = DosEntryKind::NormalFile;
  // The name asked for is a symbolic link (a reparse point) to a file elsewhere, not the file's
  // own directory entry, whether or not the file it points to is there; false for a handle.
  bool ThroughLink = false;
};

// How a replacement writes its file.
enum class DosReplacementWay {
  Replaced,              // under the scratch name beside the file, renamed over it at the end
  InPlaceOtherNames,     // in place: the file has further names, which show the new bytes too
  InPlaceFolderRefuses,  // in place: its folder takes no new file
};

struct DosFilePlace;

// A replacement under way: the file its bytes are written into, open for writing, and what was
// left at its scratch name and removed (host paths).
struct DosReplacement {
  DosHandle Handle = 0;
  DosReplacementWay Way = DosReplacementWay::Replaced;
  std::vector<std::string> LeftoversRemoved;
};

// The file system as a DOS program sees it. Names are full DOS names as the name check makes
// them ("C:\BBS\WORK\CALLERS.LOG", code page 437 bytes, a to z upper-cased). Every refusal is
// thrown as a DosFault; a write that the disk cannot take whole returns a short count.
class DosFileSystem {
 public:
  virtual ~DosFileSystem() = default;

  virtual char CurrentDrive() const = 0;
  virtual bool DriveExists(char drive) const = 0;
  // The current directory of a drive written from the root and ending in a backslash ("\" at
  // the root).
  virtual std::string CurrentDirectory(char drive) const = 0;

  // Opens a file that exists; nothing is created.
  virtual DosHandle OpenExisting(const std::string& fullName, DosAccess access) = 0;
  // Creates a normal file of length 0 for writing, or opens the file that exists (keeping its
  // contents) or that a symbolic link reaches, creating a missing target of a link.
  virtual DosHandle Create(const std::string& fullName) = 0;
  // Reads up to into.size() bytes at offset; 0 means the physical end of the file.
  virtual std::size_t ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) = 0;
  // Writes at offset; a count below bytes.size() means the disk is full.
  virtual std::size_t WriteAt(DosHandle handle, std::uint64_t offset,
                              std::span<const char> bytes) = 0;
  // Cuts the file to length 0.
  virtual void Truncate(DosHandle handle) = 0;
  // Brings the file, and the directory entry that names it, to stable storage.
  virtual void Commit(DosHandle handle) = 0;
  virtual DosFileFacts FactsOf(DosHandle handle) = 0;
  // Releases the handle; it is released even when the close reports a failure.
  virtual void Close(DosHandle handle) = 0;

  // The DOS names (upper-case, 8.3) of the normal files of a directory, in the order the file
  // system lists them. directoryFullName ends in a backslash.
  virtual std::vector<std::string> ListNormalFiles(const std::string& directoryFullName) = 0;
  // The facts of what a name reaches; "file not found" when no entry has the name (a symbolic link
  // to nothing is an entry: its Kind is Nothing).
  virtual DosFileFacts FactsOf(const std::string& fullName) = 0;
  virtual void Remove(const std::string& fullName) = 0;
  // Renames a file, replacing a writable file of the new name, whose mode, owner and group (or
  // attributes and security) the renamed file takes. What of them could not be given to it, in the
  // host's words; empty when everything was kept or nothing was replaced. Refused (access denied)
  // when the new name no longer leads to the place first found for it (PlaceOf).
  virtual std::string Rename(const std::string& fromFullName, const std::string& toFullName) = 0;
  // Brings the entries of a directory (names created, renamed and removed in it) to stable
  // storage. directoryFullName ends in a backslash.
  virtual void CommitDirectory(const std::string& directoryFullName) = 0;

  // What a name leads to on the host once its links are followed (see DosFilePlace). The place
  // first found for a name is the one its replacement holds to: a replacement is refused (access
  // denied) when its name no longer leads there, at its start and at its rename.
  virtual DosFilePlace PlaceOf(const std::string& fullName) = 0;
  // Begins replacing the file a name leads to, beside that file (where a symbolic link leads, so
  // that the link stays), under the program's scratch name there, whatever stood at it removed
  // first. The handle is open for writing, for the writes, the commit and the close; then
  // FinishReplacement puts the new file in place, or AbandonReplacement gives it up. Where
  // mayWriteInPlace, a file with further names, or one whose folder takes no new file, is written
  // in place instead. Until it is finished, a signal that ends the program removes the scratch
  // file.
  virtual DosReplacement BeginReplacement(const std::string& fullName, bool mayWriteInPlace) = 0;
  // Renames the new file over the old one and commits its folder (nothing for one written in
  // place). What of the old file's mode, owner and group the new one could not take, in the
  // host's words; empty when all was kept.
  virtual std::string FinishReplacement(DosHandle handle) = 0;
  // Closes what is still open and removes the scratch file; never fails.
  virtual void AbandonReplacement(DosHandle handle) = 0;

  // For messages to the sysop, in the host's terms. Where a full name lies, or would lie, on the
  // host ("./work/CALLERS.LOG"); parts that are not there are spelt as new ones would be. Never
  // fails.
  virtual std::string HostPathOf(const std::string& fullName) const = 0;
  // Where an open file lies on the host.
  virtual std::string HostPathOfOpenFile(DosHandle handle) const = 0;
  // Why the last write of an open file came back short, in the host's words.
  virtual std::string ShortWriteCause(DosHandle handle) const = 0;

  // An exclusive lock on a file, as one program at a time keeps a board: the file is created
  // empty under its name when it is missing, and is never read, written or removed. Taken without
  // waiting, and held until the program ends, however it ends: the host releases it with the
  // process, so a program that was killed leaves no lock behind. Whether it was taken: false when
  // another program holds it (as does a second take of one file by this program).
  virtual bool TakeLock(const std::string& fullName) = 0;
  // Whether a program holds the lock on a file now; nothing is created, and a missing file is held
  // by none. The host is asked by trying for a moment a lock that shares with other askers, so a
  // program that tries to take the lock at that very moment finds it held.
  virtual bool LockHeld(const std::string& fullName) = 0;
};

}  // namespace tolvarek
