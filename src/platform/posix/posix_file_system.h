#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos_file_system.h"

namespace tolvarek {

// Drive C: on a host directory, the way a DOS emulator mounts a host folder: the current directory
// is the root, names are looked up without regard to the case of a to z, and host entries that a
// DOS directory could not hold are not there. Only plain POSIX calls reach the host, so faults can
// be injected into a real run with strace.
class PosixFileSystem final : public DosFileSystem {
 public:
  explicit PosixFileSystem(std::string rootDirectory);
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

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
  void Rename(const std::string& fromFullName, const std::string& toFullName) override;
  void CommitDirectory(const std::string& directoryFullName) override;

  std::string HostPathOf(const std::string& fullName) const override;
  std::string HostPathOfOpenFile(DosHandle handle) const override;
  std::string ShortWriteCause(DosHandle handle) const override;

 private:
  struct HostFile;
  // An open file: its host directory, which a commit brings to disk with the file; its host path,
  // for messages; and the errno of a write that came back short.
  struct OpenHostFile {
    std::string Directory;
    std::string Path;
    int ShortWriteError = ENOSPC;
  };

  std::string HostDirectory(std::span<const std::string> directories) const;
  HostFile Find(std::string_view fullName) const;
  DosHandle Open(const HostFile& file, int flags);
  int DescriptorOf(DosHandle handle) const;

  std::string root_;
  // The handle is the host descriptor.
  std::unordered_map<DosHandle, OpenHostFile> openFiles_;
};

}  // namespace tolvarek
