#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dos_failure.h"
#include "platform/host_site.h"
#include "platform/host_tree.h"
#include "platform/posix/errno_failure.h"
#include "platform/posix/pending_scratch.h"

namespace tolvarek {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 07777;

// Every refusal gives its cause in the host's words, as errno says it.
[[noreturn]] void RefuseAs(DosFailure kind, int error) {
  throw DosFault(kind, std::strerror(error));
}
[[noreturn]] void RefuseWithErrno(HostSite site) {
  const int error = errno;
  RefuseAs(FailureOfErrno(error, site), error);
}

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  path.push_back('/');
  path.append(name);
  return path;
}

// Messages name host paths from the root of the host, wherever the program was started; the
// directory it was started in is the one a relative root starts from.
std::string AbsolutePath(const std::string& path) {
  if (path.starts_with('/')) return path;
  std::string current(4096, '\0');
  if (getcwd(current.data(), current.size()) == nullptr) return path;
  current.resize(std::strlen(current.c_str()));
  if (path == ".") return current;
  return JoinHostPath(current, path.starts_with("./") ? std::string_view(path).substr(2) : path);
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

DosEntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return DosEntryKind::NormalFile;
  if (S_ISDIR(mode)) return DosEntryKind::Directory;
  return DosEntryKind::NotAFile;
}

// A file with no write permission bit is read-only, for root too, who could write it anyway.
DosFileFacts FactsOfStatus(const struct stat& status) {
  constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
  DosFileFacts facts;
  facts.Identity = {static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
  facts.Size = static_cast<std::uint64_t>(status.st_size);
  facts.LastWritten = static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                      static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  facts.Links = static_cast<std::uint32_t>(status.st_nlink);
  facts.ReadOnly = (status.st_mode & kWriteBits) == 0;
  facts.Kind = KindOf(status.st_mode);
  return facts;
}

// A name that is not there: also a path through something that is not a directory.
bool IsMissing(int error) {
  return error == ENOENT || error == ENOTDIR;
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

// Where a symbolic link points, as it is written in the link.
std::string LinkTarget(const std::string& hostPath) {
  std::string target(4096, '\0');
  const ssize_t length = readlink(hostPath.c_str(), target.data(), target.size());
  if (length < 0) return "?";
  target.resize(static_cast<std::size_t>(length));
  return target;
}

// A link to nothing whose target cannot be created either.
[[noreturn]] void RefuseMissingTargetFolder(const std::string& hostPath) {
  throw DosFault(DosFailure::PathNotFound, "it is a symbolic link to " + LinkTarget(hostPath) +
                                               ", whose folder does not exist");
}

std::string OctalMode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & kPermissionBits));
  return text;
}

std::string NotKept(std::string_view what, const std::string& value, int error) {
  return "the replaced file's " + std::string(what) + " " + value + " could not be kept (" +
         std::strerror(error) + ")";
}

// Gives a file that replaced another the other's owner, group and mode; what could not be given.
// The owner first: a change of owner clears the set-user-ID bits that the mode then sets again.
// Where the owner cannot be given (a user other than root), the group alone may be.
std::string TakeOwnership(int descriptor, const std::string& hostPath, const struct stat& old) {
  const auto changeOwner = [&](uid_t owner, gid_t group) {
    return descriptor >= 0 ? fchown(descriptor, owner, group)
                           : lchown(hostPath.c_str(), owner, group);
  };
  std::vector<std::string> notKept;
  struct stat now {};
  const bool known =
      descriptor >= 0 ? fstat(descriptor, &now) == 0 : lstat(hostPath.c_str(), &now) == 0;
  const bool otherOwner = !known || now.st_uid != old.st_uid;
  const bool otherGroup = !known || now.st_gid != old.st_gid;
  if ((otherOwner || otherGroup) && changeOwner(old.st_uid, old.st_gid) != 0) {
    if (otherOwner) notKept.push_back(NotKept("owner", std::to_string(old.st_uid), errno));
    if (otherGroup && changeOwner(static_cast<uid_t>(-1), old.st_gid) != 0)
      notKept.push_back(NotKept("group", std::to_string(old.st_gid), errno));
  }
  const mode_t mode = old.st_mode & kPermissionBits;
  if ((descriptor >= 0 ? fchmod(descriptor, mode) : chmod(hostPath.c_str(), mode)) != 0)
    notKept.push_back(NotKept("mode", OctalMode(old.st_mode), errno));
  if (descriptor >= 0) Synchronised(descriptor);
  std::string text;
  for (const std::string& part : notKept) text += (text.empty() ? "" : "; ") + part;
  return text;
}

}  // namespace

// A POSIX host directory through plain POSIX calls (so that faults can be injected into a real run
// with strace), errno as the cause of every refusal.
struct HostTree::State {
  // An open file: its host directory, which a commit brings to disk with the file; its host path,
  // for messages; and the errno of a write that came back short.
  struct OpenHostFile {
    std::string Directory;
    std::string Path;
    int ShortWriteError = ENOSPC;
  };

  std::string Shown(const HostPath& path) const {
    std::string shown = Root;
    for (const std::string& name : path) shown = JoinHostPath(shown, name);
    return shown;
  }
  // The handle is the host descriptor.
  DosHandle Adopt(int descriptor, const HostPath& path) {
    try {
      HostPath directory = path;
      directory.pop_back();
      OpenFiles.emplace(descriptor, OpenHostFile{Shown(directory), Shown(path)});
    } catch (...) {
      close(descriptor);
      throw;
    }
    return descriptor;
  }
  int DescriptorOf(DosHandle handle) const {
    if (!OpenFiles.contains(handle)) RefuseAs(DosFailure::GeneralFailure, EBADF);
    return handle;
  }

  std::string Root;
  std::unordered_map<DosHandle, OpenHostFile> OpenFiles;
};

HostTree::HostTree(const std::string& rootDirectory)
    : state_(std::make_unique<State>(State{AbsolutePath(rootDirectory), {}})) {}

HostTree::~HostTree() {
  for (const auto& [descriptor, file] : state_->OpenFiles) close(descriptor);
}

std::string HostTree::Shown(const HostPath& path) const {
  return state_->Shown(path);
}

std::vector<std::string> HostTree::List(const HostPath& directory) {
  const std::unique_ptr<DIR, DirectoryCloser> listing(opendir(Shown(directory).c_str()));
  if (!listing) RefuseWithErrno(HostSite::Directory);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.get());
    if (entry == nullptr) break;
    names.emplace_back(entry->d_name);
  }
  if (errno != 0) RefuseWithErrno(HostSite::Directory);
  return names;
}

// A link whose target cannot be reached (missing, or a loop of links) reaches nothing.
std::optional<DosFileFacts> HostTree::Examine(const HostPath& path) {
  const std::string hostPath = Shown(path);
  struct stat entry {};
  if (lstat(hostPath.c_str(), &entry) != 0) {
    if (IsMissing(errno)) return std::nullopt;
    RefuseWithErrno(HostSite::File);
  }
  if (!S_ISLNK(entry.st_mode)) return FactsOfStatus(entry);
  DosFileFacts facts;
  struct stat target {};
  if (stat(hostPath.c_str(), &target) == 0) {
    facts = FactsOfStatus(target);
  } else if (IsMissing(errno) || errno == ELOOP) {
    facts.Kind = DosEntryKind::Nothing;
  } else {
    RefuseWithErrno(HostSite::File);
  }
  facts.ThroughLink = true;
  return facts;
}

DosHandle HostTree::Open(const HostPath& path, DosAccess access) {
  const int flags = access == DosAccess::Write ? O_WRONLY : O_RDONLY;
  return state_->Adopt(OpenDescriptor(Shown(path), flags, HostSite::File), path);
}

// O_EXCL follows no link: a new file is made at the name itself or not at all.
DosHandle HostTree::Create(const HostPath& path, Creation how) {
  const std::string hostPath = Shown(path);
  if (how == Creation::ThroughLink) {
    int descriptor = -1;
    do {
      descriptor = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && errno == ENOENT) RefuseMissingTargetFolder(hostPath);
    if (descriptor < 0) RefuseWithErrno(HostSite::NewFile);
    return state_->Adopt(descriptor, path);
  }
  const DosHandle handle =
      state_->Adopt(OpenDescriptor(hostPath, O_WRONLY | O_CREAT | O_EXCL, HostSite::NewFile), path);
  if (how == Creation::Scratch) {
    RememberPendingScratch(hostPath);
  }
  return handle;
}

std::size_t HostTree::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  const int descriptor = state_->DescriptorOf(handle);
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

std::size_t HostTree::WriteAt(DosHandle handle, std::uint64_t offset, std::span<const char> bytes) {
  const int descriptor = state_->DescriptorOf(handle);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset + done));
    if (count == 0) break;
    if (count < 0 && (errno == ENOSPC || errno == EDQUOT)) {
      state_->OpenFiles.at(handle).ShortWriteError = errno;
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

void HostTree::Truncate(DosHandle handle) {
  CutTo(handle, 0);
}

// A new file is only safe once the directory entry that names it is on disk as well.
void HostTree::Commit(DosHandle handle) {
  if (!Synchronised(state_->DescriptorOf(handle))) RefuseWithErrno(HostSite::File);
  SynchroniseDirectory(state_->OpenFiles.at(handle).Directory);
}

DosFileFacts HostTree::FactsOf(DosHandle handle) {
  struct stat status {};
  if (fstat(state_->DescriptorOf(handle), &status) != 0) RefuseWithErrno(HostSite::File);
  return FactsOfStatus(status);
}

void HostTree::Close(DosHandle handle) {
  const int descriptor = state_->DescriptorOf(handle);
  state_->OpenFiles.erase(handle);
  if (close(descriptor) != 0) RefuseWithErrno(HostSite::File);
}

// unlink(2) removes a symbolic link itself, never what it points to.
void HostTree::RemoveName(const HostPath& path) {
  const std::string hostPath = Shown(path);
  if (unlink(hostPath.c_str()) != 0) RefuseWithErrno(HostSite::File);
  ForgetPendingScratch(hostPath);
}

// The renamed file is held open across the rename, so that what it takes of the file it replaced
// is given to that very file, whatever the name then holds.
std::string HostTree::Rename(const HostPath& from, const HostPath& to, bool replacing) {
  const std::string fromPath = Shown(from);
  const std::string toPath = Shown(to);
  struct stat replaced {};
  const bool keep = replacing && lstat(toPath.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  const int descriptor =
      keep ? open(fromPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  if (rename(fromPath.c_str(), toPath.c_str()) != 0) {
    const int error = errno;
    if (descriptor >= 0) close(descriptor);
    RefuseAs(FailureOfErrno(error, HostSite::File), error);
  }
  ForgetPendingScratch(fromPath);
  const std::string notKept = keep ? TakeOwnership(descriptor, toPath, replaced) : std::string();
  if (descriptor >= 0) close(descriptor);
  return notKept;
}

void HostTree::CommitDirectory(const HostPath& directory) {
  SynchroniseDirectory(Shown(directory));
}

std::string HostTree::ShownOpenFile(DosHandle handle) const {
  const auto file = state_->OpenFiles.find(handle);
  return file == state_->OpenFiles.end() ? state_->Root : file->second.Path;
}

std::string HostTree::ShortWriteCause(DosHandle handle) const {
  const auto file = state_->OpenFiles.find(handle);
  return std::strerror(file == state_->OpenFiles.end() ? ENOSPC : file->second.ShortWriteError);
}

std::string HostTree::CauseOf(HostRefusal refusal) const {
  if (refusal == HostRefusal::ReadOnly) return "the file has no write permission (read-only)";
  constexpr std::array kErrors{ENOENT, ENOENT, ENOTDIR, EISDIR};  // in the order of HostRefusal
  return std::strerror(kErrors.at(static_cast<std::size_t>(refusal)));
}

void HostTree::CutTo(DosHandle handle, std::uint64_t length) {
  const int descriptor = state_->DescriptorOf(handle);
  int result = -1;
  do {
    result = ftruncate(descriptor, static_cast<off_t>(length));
  } while (result != 0 && errno == EINTR);
  if (result != 0) RefuseWithErrno(HostSite::File);
}

}  // namespace tolvarek
