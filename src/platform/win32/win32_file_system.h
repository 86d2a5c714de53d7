#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_file_system.h"

namespace tolvarek {

// Drive C: on a host folder, with the rules it has on Linux: the current directory is the root,
// names are looked up without regard to the case of a to z among the host entries a DOS directory
// could hold, and a file with the read-only attribute is a read-only DOS file. Host names are the
// long names: the short names Windows makes up for them are no names of drive C:. Only the
// UTF-16 (W) functions reach the host, with \\?\ paths, so that the host neither shortens a name
// nor takes one for a device (CON, AUX, LPT1, ...).
class Win32FileSystem final : public DosFileSystem {
 public:
  // rootDirectory: a host path in UTF-8, relative to the current directory or absolute.
  explicit Win32FileSystem(const std::string& rootDirectory);
  ~Win32FileSystem() override;
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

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
  // A name whose own entry is a reparse point (a symbolic link, a junction) reaches its file
  // through a link.
  DosFileFacts FactsOf(const std::string& fullName) override;
  void Remove(const std::string& fullName) override;
  void Rename(const std::string& fromFullName, const std::string& toFullName) override;
  void CommitDirectory(const std::string& directoryFullName) override;

  // Host paths for messages are written from the root as it was given (".\WORK\CALLERS.LOG").
  std::string HostPathOf(const std::string& fullName) const override;
  std::string HostPathOfOpenFile(DosHandle handle) const override;
  std::string ShortWriteCause(DosHandle handle) const override;

 private:
  // A host directory or file, and how messages show it.
  struct HostFolder {
    std::wstring Path;
    std::string Shown;
    HostFolder Entry(const std::string& hostName) const;
  };
  struct HostFile;
  // An open file: its host directory, which a commit brings to disk with the file; its host path
  // for messages; and the error of a write that came back short.
  struct OpenFile {
    void* Handle;
    bool Writable;
    std::wstring Directory;
    std::string Shown;
    unsigned long ShortWriteError;
  };

  HostFolder HostDirectory(std::span<const std::string> directories) const;
  HostFile Find(std::string_view fullName) const;
  DosHandle Open(const HostFile& file, DosAccess access, bool create);
  const OpenFile& OpenFileOf(DosHandle handle) const;

  HostFolder root_;
  std::unordered_map<DosHandle, OpenFile> openFiles_;
  DosHandle nextHandle_ = 1;
};

}  // namespace tolvarek
