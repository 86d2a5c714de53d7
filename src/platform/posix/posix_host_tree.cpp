#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// As many links as Linux follows in one path before it gives up with ELOOP.
constexpr int kMostLinksFollowed = 40;
// The extended attribute that holds a file's POSIX access ACL, copied as it stands so that no
// ACL library is needed.
constexpr const char* kAccessAclAttribute = "system.posix_acl_access";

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

int OpenDescriptor(const std::string& hostPath, int flags, HostSite site, mode_t mode = 0666) {
  int descriptor = -1;
  do {
    descriptor = open(hostPath.c_str(), flags | O_CLOEXEC, mode);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) RefuseWithErrno(site);
  return descriptor;
}

// A file is opened without waiting (a FIFO would wait for a writer, a device for its line) and
// kept only when it is a regular file: what stands at a name can change between a look and the
// open.
int OpenRegularFile(const std::string& hostPath, int flags, HostSite site) {
  const int descriptor = OpenDescriptor(hostPath, flags | O_NONBLOCK, site);
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  }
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

// What a file gives the file that replaces it: its status (owner, group, mode) and its access
// ACL, read before it is replaced.
struct Attributes {
  struct stat Status {};
  std::optional<std::string> AccessAcl;
};

// A regular file's attributes; nothing for anything else.
std::optional<Attributes> AttributesOf(const std::string& hostPath) {
  Attributes attributes;
  if (stat(hostPath.c_str(), &attributes.Status) != 0 || !S_ISREG(attributes.Status.st_mode))
    return std::nullopt;
  const ssize_t size = getxattr(hostPath.c_str(), kAccessAclAttribute, nullptr, 0);
  if (size > 0) {
    std::string acl(static_cast<std::size_t>(size), '\0');
    const ssize_t read = getxattr(hostPath.c_str(), kAccessAclAttribute, acl.data(), acl.size());
    if (read >= 0) {
      acl.resize(static_cast<std::size_t>(read));
      attributes.AccessAcl = std::move(acl);
    }
  }
  return attributes;
}

// Gives a file the owner, group, mode and access ACL of the file it replaces; what could not be
// given. The owner first: a change of owner clears the set-user-ID bits that the mode then sets
// again; the ACL last, since a mode set after it would change its mask. Where the owner cannot be
// given (a user other than root), the group alone may be.
std::string GiveAttributes(int descriptor, const Attributes& old) {
  const struct stat& wanted = old.Status;
  std::vector<std::string> notKept;
  struct stat now {};
  const bool known = fstat(descriptor, &now) == 0;
  const bool otherOwner = !known || now.st_uid != wanted.st_uid;
  const bool otherGroup = !known || now.st_gid != wanted.st_gid;
  if ((otherOwner || otherGroup) && fchown(descriptor, wanted.st_uid, wanted.st_gid) != 0) {
    if (otherOwner) notKept.push_back(NotKept("owner", std::to_string(wanted.st_uid), errno));
    if (otherGroup && fchown(descriptor, static_cast<uid_t>(-1), wanted.st_gid) != 0)
      notKept.push_back(NotKept("group", std::to_string(wanted.st_gid), errno));
  }
  if (fchmod(descriptor, wanted.st_mode & kPermissionBits) != 0)
    notKept.push_back(NotKept("mode", OctalMode(wanted.st_mode), errno));
  if (old.AccessAcl && fsetxattr(descriptor, kAccessAclAttribute, old.AccessAcl->data(),
                                 old.AccessAcl->size(), 0) != 0)
    notKept.push_back(NotKept("access ACL", "entries", errno));
  std::string text;
  for (const std::string& part : notKept) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// The mode a new file gets: the one every program's new file gets, 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The folder and the name of a host path.
HostTarget SplitHostPath(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {".", hostPath};
  return {slash == 0 ? std::string("/") : hostPath.substr(0, slash), hostPath.substr(slash + 1)};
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
  } else if (IsMissing(errno)) {
    facts.Kind = DosEntryKind::Nothing;
  } else if (errno == ELOOP) {
    facts.Kind = DosEntryKind::LinkLoop;
  } else {
    RefuseWithErrno(HostSite::File);
  }
  facts.ThroughLink = true;
  return facts;
}

DosHandle HostTree::Open(const HostPath& path, DosAccess access) {
  const int flags = access == DosAccess::Write ? O_WRONLY : O_RDONLY;
  return state_->Adopt(OpenRegularFile(Shown(path), flags, HostSite::File), path);
}

// O_EXCL follows no link: a new file is made at the name itself or not at all.
DosHandle HostTree::Create(const HostPath& path, Creation how) {
  const std::string hostPath = Shown(path);
  if (how == Creation::New)
    return state_->Adopt(OpenDescriptor(hostPath, O_WRONLY | O_CREAT | O_EXCL, HostSite::NewFile),
                         path);
  try {
    return state_->Adopt(OpenRegularFile(hostPath, O_WRONLY | O_CREAT, HostSite::NewFile), path);
  } catch (const DosFault& fault) {
    if (fault.Kind() == DosFailure::PathNotFound) RefuseMissingTargetFolder(hostPath);
    throw;
  }
}

// The name is noted before the call that creates the file, so that a signal at any instant
// removes it; a name that was not created is forgotten again.
HostTree::ScratchFile HostTree::CreateScratch(const HostPath& path,
                                              const std::optional<HostPath>& replaced) {
  const std::string hostPath = Shown(path);
  const std::optional<Attributes> old =
      replaced ? AttributesOf(Shown(*replaced)) : std::optional<Attributes>();
  constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
  const mode_t mode = old ? (old->Status.st_mode & kOwnerOnly) : kOwnerOnly;
  RememberPendingScratch(hostPath);
  int descriptor = -1;
  try {
    descriptor =
        OpenDescriptor(hostPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, HostSite::NewFile, mode);
  } catch (...) {
    ForgetPendingScratch(hostPath);
    throw;
  }
  ScratchFile scratch{state_->Adopt(descriptor, path), {}};
  if (old) scratch.NotKept = GiveAttributes(descriptor, *old);
  return scratch;
}

std::string HostTree::GiveNewFileMode(DosHandle handle) {
  const mode_t mode = NewFileMode();
  if (fchmod(state_->DescriptorOf(handle), mode) == 0) return {};
  return "the mode " + OctalMode(mode) + " of a new file could not be given (" +
         std::strerror(errno) + ")";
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
  const int descriptor = state_->DescriptorOf(handle);
  int result = -1;
  do {
    result = ftruncate(descriptor, 0);
  } while (result != 0 && errno == EINTR);
  if (result != 0) RefuseWithErrno(HostSite::File);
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
std::string HostTree::Rename(const HostPath& from, const HostPath& to, Replaced replaced) {
  const std::string fromPath = Shown(from);
  const std::string toPath = Shown(to);
  const std::optional<Attributes> old = replaced == Replaced::TakingItsAttributes
                                            ? AttributesOf(toPath)
                                            : std::optional<Attributes>();
  const int descriptor =
      old ? open(fromPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  const int openError = errno;
  if (rename(fromPath.c_str(), toPath.c_str()) != 0) {
    const int error = errno;
    if (descriptor >= 0) close(descriptor);
    RefuseAs(FailureOfErrno(error, HostSite::File), error);
  }
  ForgetPendingScratch(fromPath);
  if (!old) return {};
  if (descriptor < 0) return NotKept("mode", OctalMode(old->Status.st_mode), openError);
  std::string notKept = GiveAttributes(descriptor, *old);
  Synchronised(descriptor);
  close(descriptor);
  return notKept;
}

void HostTree::CommitDirectory(const HostPath& directory) {
  SynchroniseDirectory(Shown(directory));
}

// Each link is read and followed in turn, a relative one from the folder that holds it; the folder
// of the last entry is then resolved by the host, links and ".." as the host takes them.
HostTarget HostTree::FollowLinks(const HostPath& path) {
  std::string at = Shown(path);
  if (path.empty()) {
    char* resolved = realpath(at.c_str(), nullptr);
    if (resolved == nullptr) RefuseWithErrno(HostSite::Directory);
    HostTarget folder{resolved, {}};
    std::free(resolved);
    return folder;
  }
  for (int followed = 0;; ++followed) {
    struct stat entry {};
    if (lstat(at.c_str(), &entry) != 0) {
      if (IsMissing(errno)) break;
      RefuseWithErrno(HostSite::File);
    }
    if (!S_ISLNK(entry.st_mode)) break;
    if (followed == kMostLinksFollowed) RefuseAs(DosFailure::AccessDenied, ELOOP);
    const std::string target = LinkTarget(at);
    at = target.starts_with('/') ? target : JoinHostPath(SplitHostPath(at).Folder, target);
  }
  HostTarget target = SplitHostPath(at);
  if (target.Name.empty() || target.Name == "." || target.Name == "..") {
    target = {at, {}};  // a folder: whoever replaces it finds no name to replace
  }
  char* resolved = realpath(target.Folder.c_str(), nullptr);
  if (resolved == nullptr) {
    if (IsMissing(errno) && at != Shown(path)) RefuseMissingTargetFolder(Shown(path));
    RefuseWithErrno(HostSite::Directory);
  }
  target.Folder = resolved;
  std::free(resolved);
  return target;
}

bool HostTree::TakesNewEntries(const HostPath& directory) {
  return faccessat(AT_FDCWD, Shown(directory).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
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
  switch (refusal) {
    case HostRefusal::MissingFile:
    case HostRefusal::MissingDirectory:
      return std::strerror(ENOENT);
    case HostRefusal::NotADirectory:
      return std::strerror(ENOTDIR);
    case HostRefusal::IsADirectory:
      return std::strerror(EISDIR);
    case HostRefusal::ReadOnly:
      return "the file has no write permission (read-only)";
    case HostRefusal::LinkLoop:
      return std::strerror(ELOOP);
  }
  return std::strerror(EINVAL);
}

namespace {

// flock(2) without waiting: 0 when the lock is taken, EWOULDBLOCK when another holds one in its
// way, or the errno of a refusal.
int TryLock(int descriptor, int operation) {
  int result = -1;
  do {
    result = flock(descriptor, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// A file system that keeps no locks (an NFS mount without its lock service, some FUSE file
// systems) refuses them the way DOS without SHARE refused a lock: access denied.
[[noreturn]] void RefuseLock(int error) {
  const bool noLocksHere = error == ENOLCK || error == EINVAL || error == EOPNOTSUPP;
  RefuseAs(noLocksHere ? DosFailure::AccessDenied : FailureOfErrno(error, HostSite::File), error);
}

}  // namespace

// The locked descriptor stays among the open files until the tree ends; the host releases its
// lock when the process ends, however it ends.
bool HostTree::TakeLock(const HostPath& path) {
  const int descriptor =
      OpenDescriptor(Shown(path), O_RDONLY | O_CREAT | O_NONBLOCK, HostSite::NewFile);
  const int error = TryLock(descriptor, LOCK_EX);
  if (error != 0) {
    close(descriptor);
    if (error == EWOULDBLOCK) return false;
    RefuseLock(error);
  }
  state_->Adopt(descriptor, path);
  return true;
}

// Closing the descriptor gives the shared lock back.
bool HostTree::LockHeld(const HostPath& path) {
  int descriptor = -1;
  try {
    descriptor = OpenDescriptor(Shown(path), O_RDONLY | O_NONBLOCK, HostSite::File);
  } catch (const DosFault& fault) {
    if (fault.Kind() == DosFailure::FileNotFound) return false;
    throw;
  }
  const int error = TryLock(descriptor, LOCK_SH);
  close(descriptor);
  if (error != 0 && error != EWOULDBLOCK) RefuseLock(error);
  return error == EWOULDBLOCK;
}

}  // namespace tolvarek
