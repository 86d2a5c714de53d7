#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/dos_file_system.h"

namespace tolvarek {

// A file outside drive C: being replaced whole, the way the board's own files are: the new bytes
// go under a hidden scratch name beside it (.NAME.tolvarek, the program's own: whatever stands
// there is removed as a name first), which is committed and renamed over it, taking the mode,
// owner and group of what it replaces. A file that links reach (a symbolic link, live or
// dangling, or further names) is written in place through them instead. Every refusal is thrown
// as a DosFault; a write the disk cannot take whole returns a short count. Given up before
// Finish (destroyed, or the program ended by a signal), it removes its scratch file and leaves
// the old file as it was.
class OutsideReplacement {
 public:
  virtual ~OutsideReplacement() = default;

  // Whether something was left at the scratch name and removed.
  virtual bool ClearedLeftover() const = 0;
  // Writes after what was written before.
  virtual std::size_t Write(std::span<const char> bytes) = 0;
  // Why the last write came back short, in the host's words.
  virtual std::string ShortWriteCause() const = 0;
  // Brings the new bytes to stable storage and closes the file.
  virtual void Commit() = 0;
  // Puts the new file in place. What of the replaced file's mode, owner and group it could not
  // take, in the host's words; empty when all was kept.
  virtual std::string Finish() = 0;
};

// The host's files outside drive C:, by host paths in UTF-8, relative to the directory the
// program was started in or absolute. The only one the program ever writes is the web page that
// the sysop names on the command line.
class OutsideFiles {
 public:
  virtual ~OutsideFiles() = default;

  // The path from the root of the host, with no "." or ".." in it, spelt as messages spell host
  // paths. Never fails.
  virtual std::string AbsolutePath(const std::string& hostPath) const = 0;
  // Which file the path reaches, through a link; nothing when it reaches none or cannot be
  // examined.
  virtual std::optional<DosFileIdentity> IdentityOf(const std::string& hostPath) = 0;
  // Begins the replacement of a file. Refused when its folder is missing, when the path names a
  // folder or something that is no file (a FIFO, a device), or a read-only file.
  virtual std::unique_ptr<OutsideReplacement> Replace(const std::string& hostPath) = 0;
};

}  // namespace tolvarek
