#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tolvarek {

// A file outside drive C: that runs only ever add lines to (the history): read at its two ends,
// whatever its length; cut back to its whole lines when a power failure left the last one short;
// a line added in one write and committed. Every refusal is thrown as a DosFault.
class GrowingFile {
 public:
  virtual ~GrowingFile() = default;

  virtual std::uint64_t Size() = 0;
  // The first `count` bytes, or all of a shorter file.
  virtual std::string First(std::size_t count) = 0;
  // The last `count` bytes, or all of a shorter file.
  virtual std::string Last(std::size_t count) = 0;
  // Cuts the file to a length no greater than its size.
  virtual void CutTo(std::uint64_t length) = 0;
  // Writes the bytes after the end in one write and brings the file to stable storage. A count
  // below bytes.size() means the disk is full: what was written stands uncommitted at the end.
  virtual std::size_t Append(std::string_view bytes) = 0;
  // Why the last append came back short, in the host's words.
  virtual std::string ShortWriteCause() const = 0;
};

// What a growing file is opened for: to add to it, or only to read it as a run reads it before
// adding (to check it), which creates and changes nothing.
enum class GrowingAccess { Add, Read };

// The host's growing files outside drive C:, by host paths in UTF-8, relative to the directory
// the program was started in or absolute.
class GrowingFiles {
 public:
  virtual ~GrowingFiles() = default;

  // The path from the root of the host, with no "." or ".." in it, spelt as messages spell host
  // paths. Never fails.
  virtual std::string AbsolutePath(const std::string& hostPath) const = 0;
  // Opens the file, through a link if the path is one. To add to, a missing file is created empty;
  // only to read, nothing is created (a missing file is none: nullptr) and the file refuses to be
  // cut or added to. Either way refused when its folder is missing, when the path names a folder
  // or something that is no file (a FIFO, a device), or a read-only file: reading is refused what
  // adding would be.
  virtual std::unique_ptr<GrowingFile> Open(const std::string& hostPath, GrowingAccess access) = 0;
};

}  // namespace tolvarek
