#include "platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/dos_name.h"
#include "platform/host_name.h"
#include "platform/host_platform.h"
#include "platform/posix/errno_failure.h"

namespace tolvarek {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Every refusal gives its cause in the host's words, as errno says it.
[[noreturn]] void RefuseAs(DosFailure kind, int error) {
  throw DosFault(kind, std::strerror(error));
}
[[noreturn]] void RefuseWithErrno(HostSite site) {
  const int error = errno;
  RefuseAs(FailureOfErrno(error, site), error);
}

// The components of a full name on drive C:; one on another drive is nowhere.
std::vector<std::string> ComponentsOf(std::string_view fullName) {
  std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) RefuseAs(DosFailure::PathNotFound, ENOENT);
  return std::move(*components);
}

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  path.push_back('/');
  path.append(name);
  return path;
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

// The entries of a host directory that DOS sees.
VisibleEntries VisibleEntriesOf(const std::string& hostDirectory) {
  const std::unique_ptr<DIR, DirectoryCloser> directory(opendir(hostDirectory.c_str()));
  if (!directory) RefuseWithErrno(HostSite::Directory);
  VisibleEntries entries;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory.get());
    if (entry == nullptr) break;
    entries.Add(entry->d_name);
  }
  if (errno != 0) RefuseWithErrno(HostSite::Directory);
  return entries;
}

std::optional<std::string> FindHostName(const std::string& hostDirectory,
                                        std::string_view dosName) {
  return VisibleEntriesOf(hostDirectory).HostNameOf(dosName);
}

// Nothing when the entry is not there (also a symbolic link to nothing).
std::optional<struct stat> StatusOf(const std::string& hostPath, HostSite site) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) == 0) return status;
  if (errno != ENOENT) RefuseWithErrno(site);
  return std::nullopt;
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat status {};
  return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// A file with no write permission bit is read-only, for root too, who could write it anyway.
bool IsReadOnly(const struct stat& status) {
  return (status.st_mode & kWriteBits) == 0;
}

void RefuseReadOnly(const struct stat& status) {
  if (IsReadOnly(status)) {
    throw DosFault(DosFailure::AccessDenied, "the file has no write permission (read-only)");
  }
}

DosFileFacts FactsOfStatus(const struct stat& status) {
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  DosFileFacts facts;
  facts.Identity = {static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
  facts.Size = static_cast<std::uint64_t>(status.st_size);
  facts.LastWritten = static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                      static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  facts.Links = static_cast<std::uint32_t>(status.st_nlink);
  facts.ReadOnly = IsReadOnly(status);
  facts.NormalFile = S_ISREG(status.st_mode);
  return facts;
}

int OpenDescriptor(const std::string& hostPath, int flags, HostSite site) {
  int descriptor = -1;
  do {
    descriptor = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) RefuseWithErrno(site);
  return descriptor;
}

// A descriptor that cannot be synchronised (EINVAL) has nothing to bring to disk.
bool Synchronised(int descriptor) {
  int result = -1;
  do {
    result = fsync(descriptor);
  } while (result != 0 && errno == EINTR);
  return result == 0 || errno == EINVAL;
}

void SynchroniseDirectory(const std::string& hostDirectory) {
  const int descriptor = OpenDescriptor(hostDirectory, O_RDONLY | O_DIRECTORY, HostSite::Directory);
  const bool synchronised = Synchronised(descriptor);
  const int error = errno;
  close(descriptor);
  if (!synchronised) RefuseAs(FailureOfErrno(error, HostSite::Directory), error);
}

}  // namespace

// A full name as found on the host: the directory exists; the file may not.
struct PosixFileSystem::HostFile {
  std::string Directory;
  // The host name found, or the one a new file gets: its DOS name, upper-case, in UTF-8.
  std::string Name;
  std::optional<struct stat> Status;

  std::string Path() const { return JoinHostPath(Directory, Name); }
  // The status of a file that is there; a directory is no file to open, delete or replace.
  const struct stat& ExistingFile() const {
    if (!Status) RefuseAs(DosFailure::FileNotFound, ENOENT);
    if (!S_ISREG(Status->st_mode)) RefuseAs(DosFailure::AccessDenied, EISDIR);
    return *Status;
  }
};

PosixFileSystem::PosixFileSystem(std::string rootDirectory) : root_(std::move(rootDirectory)) {}

PosixFileSystem::~PosixFileSystem() {
  for (const auto& [descriptor, file] : openFiles_) close(descriptor);
}

char PosixFileSystem::CurrentDrive() const {
  return kHostDrive;
}

bool PosixFileSystem::DriveExists(char drive) const {
  return drive == kHostDrive;
}

std::string PosixFileSystem::CurrentDirectory(char) const {
  return "\\";
}

// Components are resolved one by one from the root, each among the entries DOS sees, so a name
// that no DOS directory can hold ("..") is found nowhere.
std::string PosixFileSystem::HostDirectory(std::span<const std::string> directories) const {
  std::string hostDirectory = root_;
  for (const std::string& directory : directories) {
    const std::optional<std::string> hostName = FindHostName(hostDirectory, directory);
    if (!hostName) RefuseAs(DosFailure::PathNotFound, ENOENT);
    hostDirectory = JoinHostPath(hostDirectory, *hostName);
    const std::optional<struct stat> status = StatusOf(hostDirectory, HostSite::Directory);
    if (!status) RefuseAs(DosFailure::PathNotFound, ENOENT);
    if (!S_ISDIR(status->st_mode)) RefuseAs(DosFailure::PathNotFound, ENOTDIR);
  }
  return hostDirectory;
}

// As far as the name's directories are there (and can be listed), their host names; the rest as
// new entries would be named.
std::string PosixFileSystem::HostPathOf(const std::string& fullName) const {
  const std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) return Cp437ToUtf8(fullName);  // on no drive of the host
  std::string path = root_;
  bool found = true;
  for (const std::string& component : *components) {
    std::optional<std::string> hostName;
    try {
      if (found) hostName = FindHostName(path, component);
    } catch (const DosFault&) {
      // A file where a directory should be, or one that cannot be listed: nothing below is there.
    }
    found = hostName.has_value();
    path = JoinHostPath(path, found ? *hostName : Cp437ToUtf8(component));
  }
  return path;
}

std::string PosixFileSystem::HostPathOfOpenFile(DosHandle handle) const {
  const auto file = openFiles_.find(handle);
  return file == openFiles_.end() ? root_ : file->second.Path;
}

std::string PosixFileSystem::ShortWriteCause(DosHandle handle) const {
  const auto file = openFiles_.find(handle);
  return std::strerror(file == openFiles_.end() ? ENOSPC : file->second.ShortWriteError);
}

PosixFileSystem::HostFile PosixFileSystem::Find(std::string_view fullName) const {
  std::vector<std::string> components = ComponentsOf(fullName);
  const std::string name = components.empty() ? std::string() : std::move(components.back());
  if (!components.empty()) components.pop_back();
  HostFile file{HostDirectory(components), {}, {}};
  if (!IsDosName(name)) RefuseAs(DosFailure::FileNotFound, ENOENT);
  std::optional<std::string> hostName = FindHostName(file.Directory, name);
  file.Name = hostName ? std::move(*hostName) : Cp437ToUtf8(name);
  if (hostName) file.Status = StatusOf(file.Path(), HostSite::File);
  return file;
}

DosHandle PosixFileSystem::Open(const HostFile& file, int flags) {
  const int descriptor =
      OpenDescriptor(file.Path(), flags, file.Status ? HostSite::File : HostSite::NewFile);
  try {
    openFiles_.emplace(descriptor, OpenHostFile{file.Directory, file.Path()});
  } catch (...) {
    close(descriptor);
    throw;
  }
  return descriptor;
}

int PosixFileSystem::DescriptorOf(DosHandle handle) const {
  if (!openFiles_.contains(handle)) RefuseAs(DosFailure::GeneralFailure, EBADF);
  return handle;
}

DosHandle PosixFileSystem::OpenExisting(const std::string& fullName, DosAccess access) {
  const HostFile file = Find(fullName);
  const struct stat& status = file.ExistingFile();
  if (access == DosAccess::Write) RefuseReadOnly(status);
  return Open(file, access == DosAccess::Write ? O_WRONLY : O_RDONLY);
}

// No O_TRUNC: the file layer cuts the old contents only when it first writes.
DosHandle PosixFileSystem::Create(const std::string& fullName) {
  const HostFile file = Find(fullName);
  if (file.Status) RefuseReadOnly(file.ExistingFile());
  return Open(file, O_WRONLY | O_CREAT);
}

std::size_t PosixFileSystem::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  const int descriptor = DescriptorOf(handle);
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t count = pread(descriptor, into.data() + done, into.size() - done,
                                static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      RefuseWithErrno(HostSite::File);
    }
  }
  return done;
}

std::size_t PosixFileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                     std::span<const char> bytes) {
  const int descriptor = DescriptorOf(handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0 && (errno == ENOSPC || errno == EDQUOT)) {
      openFiles_.at(handle).ShortWriteError = errno;
      break;
    }
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (errno != EINTR) {
      RefuseWithErrno(HostSite::File);
    }
  }
  return done;
}

void PosixFileSystem::Truncate(DosHandle handle) {
  const int descriptor = DescriptorOf(handle);
  int result = -1;
  do {
    result = ftruncate(descriptor, 0);
  } while (result != 0 && errno == EINTR);
  if (result != 0) RefuseWithErrno(HostSite::File);
}

// A new file is only safe once the directory entry that names it is on disk as well.
void PosixFileSystem::Commit(DosHandle handle) {
  if (!Synchronised(DescriptorOf(handle))) RefuseWithErrno(HostSite::File);
  SynchroniseDirectory(openFiles_.at(handle).Directory);
}

DosFileFacts PosixFileSystem::FactsOf(DosHandle handle) {
  struct stat status {};
  if (fstat(DescriptorOf(handle), &status) != 0) RefuseWithErrno(HostSite::File);
  return FactsOfStatus(status);
}

void PosixFileSystem::Close(DosHandle handle) {
  const int descriptor = DescriptorOf(handle);
  openFiles_.erase(handle);
  if (close(descriptor) != 0) RefuseWithErrno(HostSite::File);
}

std::vector<std::string> PosixFileSystem::ListNormalFiles(const std::string& directoryFullName) {
  const std::string hostDirectory = HostDirectory(ComponentsOf(directoryFullName));
  std::vector<std::string> names;
  for (HostEntry& entry : VisibleEntriesOf(hostDirectory).Entries()) {
    if (IsRegularFile(JoinHostPath(hostDirectory, entry.HostName)))
      names.push_back(std::move(entry.DosName));
  }
  return names;
}

// The name's own entry tells whether it is a symbolic link; the facts are those of the file it
// reaches.
DosFileFacts PosixFileSystem::FactsOf(const std::string& fullName) {
  const HostFile file = Find(fullName);
  if (!file.Status) RefuseAs(DosFailure::FileNotFound, ENOENT);
  DosFileFacts facts = FactsOfStatus(*file.Status);
  struct stat entry {};
  if (lstat(file.Path().c_str(), &entry) != 0) RefuseWithErrno(HostSite::File);
  facts.ThroughLink = S_ISLNK(entry.st_mode);
  return facts;
}

// unlink(2) asks the directory, not the file, so the read-only bit is checked here.
void PosixFileSystem::Remove(const std::string& fullName) {
  const HostFile file = Find(fullName);
  RefuseReadOnly(file.ExistingFile());
  if (unlink(file.Path().c_str()) != 0) RefuseWithErrno(HostSite::File);
}

// A target found under another case is replaced under its own host name, so that the directory
// does not end up holding both.
void PosixFileSystem::Rename(const std::string& fromFullName, const std::string& toFullName) {
  const HostFile from = Find(fromFullName);
  from.ExistingFile();
  const HostFile to = Find(toFullName);
  if (to.Status) RefuseReadOnly(to.ExistingFile());
  if (rename(from.Path().c_str(), to.Path().c_str()) != 0) RefuseWithErrno(HostSite::File);
}

void PosixFileSystem::CommitDirectory(const std::string& directoryFullName) {
  SynchroniseDirectory(HostDirectory(ComponentsOf(directoryFullName)));
}

std::unique_ptr<DosFileSystem> OpenHostFileSystem(const std::string& rootDirectory) {
  return std::make_unique<PosixFileSystem>(rootDirectory);
}

}  // namespace tolvarek
