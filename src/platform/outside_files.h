#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"

namespace tolvarek {

// A file outside drive C: being replaced whole, the way the board's own files are
// (HostReplacement): the new bytes go under a hidden scratch name beside the file (after its
// links: .NAME.tolvarek, the program's own), which is committed and renamed over it; a file with
// further names, or one whose folder takes no new file, is written in place. Every refusal is
// thrown as a DosFault; a write the disk cannot take whole returns a short count. Given up before
// Finish (destroyed, or the program ended by a signal), it removes its scratch file and leaves the
// old file as it was.
class OutsideReplacement {
 public:
  virtual ~OutsideReplacement() = default;

  virtual DosReplacementWay Way() const = 0;
  // What was left at the scratch name and removed, as host paths.
  virtual std::vector<std::string> LeftoversRemoved() const = 0;
  // Writes after what was written before.
  virtual std::size_t Write(std::span<const char> bytes) = 0;
  // Why the last write came back short, in the host's words.
  virtual std::string ShortWriteCause() const = 0;
  // Brings the new bytes to stable storage and closes the file.
  virtual void Commit() = 0;
  // Puts the new file in place, refused (access denied) when the path no longer leads where it
  // led when the replacement began. What of the replaced file's mode, owner and group it could
  // not take, in the host's words; empty when all was kept.
  virtual std::string Finish() = 0;
};

// The host's files outside drive C:, by host paths in UTF-8, relative to the directory the
// program was started in or absolute, resolved by the host as given (a ".." after a link leads
// where the host takes it). The only ones the program ever writes are those the sysop names on
// the command line.
class OutsideFiles {
 public:
  virtual ~OutsideFiles() = default;

  // The path from the root of the host, with no "." or ".." in it, spelt as messages spell host
  // paths. Never fails.
  virtual std::string AbsolutePath(const std::string& hostPath) const = 0;
  // What the path leads to after its links (see DosFilePlace); nothing when it cannot be told (a
  // folder that is not there).
  virtual std::optional<DosFilePlace> PlaceOf(const std::string& hostPath) = 0;
  // Begins the replacement of a file. Refused when its folder is missing, when the path names a
  // folder or something that is no file (a FIFO, a device), or a read-only file.
  virtual std::unique_ptr<OutsideReplacement> Replace(const std::string& hostPath) = 0;
  // Refuses what Replace would refuse at its start, making and changing nothing.
  virtual void RefuseUnlessReplaceable(const std::string& hostPath) = 0;
};

}  // namespace tolvarek
