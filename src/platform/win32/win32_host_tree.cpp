#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/on_scope_end.h"
#include "platform/dos_failure.h"
#include "platform/host_site.h"
#include "platform/host_tree.h"
#include "platform/win32/pending_scratch.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_failure.h"

namespace tolvarek {

namespace {

// The most bytes handed to one ReadFile or WriteFile.
constexpr std::size_t kMostAtOnce = 1u << 30;

// Every refusal gives its cause in the host's words, as Windows says them.
[[noreturn]] void RefuseAs(DosFailure kind, DWORD error) {
  throw DosFault(kind, Win32ErrorText(error));
}
[[noreturn]] void RefuseWithError(DWORD error, HostSite site) {
  RefuseAs(FailureOfWin32Error(error, site), error);
}
[[noreturn]] void RefuseWithLastError(HostSite site) {
  RefuseWithError(::GetLastError(), site);
}

template <typename Text>
Text JoinHostPath(const Text& directory, const Text& name) {
  Text path = directory;
  if (path.empty() || path.back() != '\\') path.push_back('\\');
  path.append(name);
  return path;
}

// A folder as an absolute path, for messages ("D:\BBS\WORK"), as given when it cannot be told.
std::wstring FullPath(const std::wstring& given) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return given;
    const bool fits = length < full.size();
    full.resize(length);
    if (fits) return full;
  }
}

// The folder as an absolute \\?\ path, which the host takes as it stands: no name in it is
// shortened, trimmed of trailing dots or spaces, or taken for a device, and none is too long.
std::wstring LiteralHostPath(const std::wstring& full) {
  if (full.starts_with(LR"(\\?\)")) return full;
  if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  return LR"(\\?\)" + full;
}

struct FindCloser {
  void operator()(HANDLE find) const { ::FindClose(find); }
};

struct HandleCloser {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsDirectory(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReadOnlyFile(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A reparse point stands for another file only when its tag says it is a name surrogate (a
// symbolic link, a junction): deduplicated, compressed and cloud files carry the attribute too. A
// tag that cannot be read is taken for a link, which only costs the rename of the log.
bool IsLinkEntry(const std::wstring& hostPath, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  WIN32_FIND_DATAW entry{};
  const HANDLE found = ::FindFirstFileW(hostPath.c_str(), &entry);
  if (found == INVALID_HANDLE_VALUE) return true;
  ::FindClose(found);
  return IsReparseTagNameSurrogate(entry.dwReserved0) != 0;
}

// Another program may read a file while it is read or written here, and write one while it is
// read (a node adding to the caller log), as on Linux; a program that holds a file open without
// sharing it makes the open a sharing violation.
constexpr DWORD kShareWhenReading = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareWhenWriting = FILE_SHARE_READ;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenHandle(const std::wstring& hostPath, DosAccess access, DWORD disposition,
                  HostSite site) {
  const bool writing = access == DosAccess::Write;
  const HANDLE handle = ::CreateFileW(hostPath.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                                      writing ? kShareWhenWriting : kShareWhenReading, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RefuseWithLastError(site);
  return handle;
}

// What stands at a name can change between a look and the open: what is opened is kept only when
// it is a file of the disk (not a pipe, a console or a device).
HANDLE OpenDiskFile(const std::wstring& hostPath, DosAccess access, DWORD disposition,
                    HostSite site) {
  const HANDLE handle = OpenHandle(hostPath, access, disposition, site);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  }
  return handle;
}

// The folder and the name of a host path.
HostTarget SplitHostPath(const std::wstring& hostPath) {
  const std::size_t separator = hostPath.find_last_of(L"\\/");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring(L".") : hostPath.substr(0, separator);
  const std::wstring name =
      separator == std::wstring::npos ? hostPath : hostPath.substr(separator + 1);
  return {Utf8OfWide(folder).value_or(""), Utf8OfWide(name).value_or("")};
}

// The path Windows gives a file it opened, all links followed, as a drive path ("C:\x") or a
// share ("\\server\share\x") rather than the \\?\ form it answers with.
std::wstring FinalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) RefuseWithLastError(HostSite::File);
    const bool fits = length < path.size();
    path.resize(length);
    if (fits) break;
  }
  if (path.starts_with(LR"(\\?\UNC\)")) return LR"(\\)" + path.substr(8);
  if (path.starts_with(LR"(\\?\)")) return path.substr(4);
  return path;
}

// Refusals that mean the host keeps the entries of a directory its own way: a file system that
// journals them, or one that cannot flush a directory at all.
bool DirectoryKeptByTheHost(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED;
}

void FlushDirectory(const std::wstring& hostDirectory) {
  const HANDLE directory =
      ::CreateFileW(hostDirectory.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (DirectoryKeptByTheHost(error)) return;
    RefuseWithError(error, HostSite::Directory);
  }
  const bool flushed = ::FlushFileBuffers(directory) != 0;
  const DWORD error = ::GetLastError();
  ::CloseHandle(directory);
  if (!flushed && !DirectoryKeptByTheHost(error)) RefuseWithError(error, HostSite::Directory);
}

std::uint64_t Joined(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

DosFileFacts FactsOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) RefuseWithLastError(HostSite::File);
  DosFileFacts facts;
  facts.Identity = {information.dwVolumeSerialNumber,
                    Joined(information.nFileIndexHigh, information.nFileIndexLow)};
  facts.Size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
  facts.LastWritten = static_cast<std::int64_t>(Joined(information.ftLastWriteTime.dwHighDateTime,
                                                       information.ftLastWriteTime.dwLowDateTime));
  facts.Links = information.nNumberOfLinks;
  facts.ReadOnly = IsReadOnlyFile(information.dwFileAttributes);
  if (IsDirectory(information.dwFileAttributes)) {
    facts.Kind = DosEntryKind::Directory;
  } else if (::GetFileType(file) != FILE_TYPE_DISK) {
    facts.Kind = DosEntryKind::NotAFile;
  }
  return facts;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Refusals of a replacement that another program's handle to the replaced file may cause.
bool MayBeHeld(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_USER_MAPPED_FILE;
}

// Whether a file that could not be replaced is held open by another program rather than refused
// by its permissions: then it can still be opened for writing, sharing it with the holder (or the
// holder's own sharing refuses even that). Windows answers "access denied" for both.
bool HeldByAnotherProgram(const std::wstring& hostPath) {
  const HANDLE probe = ::CreateFileW(hostPath.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(probe);
  return true;
}

// Whether another program holds a file open without letting it be deleted, so that it cannot be
// replaced now. Asked before the replacement is tried: Wine leaves a temporary file in the folder
// for every replacement it cannot make.
bool HeldWithoutDeleteSharing(const std::wstring& hostPath) {
  const HANDLE probe = ::CreateFileW(hostPath.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(probe);
  return false;
}

}  // namespace

// A host folder through the UTF-16 (W) functions, with \\?\ paths, so that the host neither
// shortens a name nor takes one for a device (CON, AUX, LPT1, ...); Windows' own words as the
// cause of every refusal. Host names are the long names: the short names Windows makes up for them
// are never listed.
struct HostTree::State {
  // An open file: its host directory, which a commit brings to disk with the file; its host path
  // for messages; and the error of a write that came back short.
  struct OpenFile {
    HANDLE Handle;
    bool Writable;
    std::wstring Directory;
    std::string Shown;
    DWORD ShortWriteError;
  };

  std::wstring PathOf(const HostPath& path) const {
    std::wstring hostPath = RootPath;
    for (const std::string& name : path) hostPath = JoinHostPath(hostPath, WideOfUtf8(name));
    return hostPath;
  }
  std::string Shown(const HostPath& path) const {
    std::string shown = RootShown;
    for (const std::string& name : path) shown = JoinHostPath(shown, name);
    return shown;
  }
  DosHandle Adopt(HANDLE handle, bool writable, const HostPath& path) {
    OnScopeEnd release([handle] { ::CloseHandle(handle); });
    HostPath directory = path;
    directory.pop_back();
    const DosHandle dosHandle = NextHandle++;
    OpenFiles.emplace(dosHandle,
                      OpenFile{handle, writable, PathOf(directory), Shown(path), ERROR_DISK_FULL});
    release.Dismiss();
    return dosHandle;
  }
  const OpenFile& OpenFileOf(DosHandle handle) const {
    const auto file = OpenFiles.find(handle);
    if (file == OpenFiles.end()) RefuseAs(DosFailure::GeneralFailure, ERROR_INVALID_HANDLE);
    return file->second;
  }

  std::wstring RootPath;
  std::string RootShown;
  std::unordered_map<DosHandle, OpenFile> OpenFiles;
  DosHandle NextHandle = 1;
};

// Messages name host paths from the drive's root, wherever the program was started.
HostTree::HostTree(const std::string& rootDirectory) {
  const std::wstring full = FullPath(WideOfUtf8(rootDirectory));
  std::string shown = Utf8OfWide(full).value_or(rootDirectory);
  std::replace(shown.begin(), shown.end(), '/', '\\');
  state_ = std::make_unique<State>(State{LiteralHostPath(full), std::move(shown), {}, 1});
}

HostTree::~HostTree() {
  for (const auto& [handle, file] : state_->OpenFiles) ::CloseHandle(file.Handle);
}

std::string HostTree::Shown(const HostPath& path) const {
  return state_->Shown(path);
}

std::vector<std::string> HostTree::List(const HostPath& directory) {
  WIN32_FIND_DATAW entry{};
  const HANDLE first = ::FindFirstFileExW(
      JoinHostPath<std::wstring>(state_->PathOf(directory), L"*").c_str(), FindExInfoBasic, &entry,
      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  std::vector<std::string> names;
  if (first == INVALID_HANDLE_VALUE) {
    // The root of a drive holds no "." and ".." to list.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return names;
    RefuseWithLastError(HostSite::Directory);
  }
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    if (std::optional<std::string> name = Utf8OfWide(entry.cFileName))
      names.push_back(std::move(*name));
  } while (::FindNextFileW(find.get(), &entry));
  if (::GetLastError() != ERROR_NO_MORE_FILES) RefuseWithLastError(HostSite::Directory);
  return names;
}

// Asking for the attributes alone, with everything shared, is no sharing violation: the facts are
// told also of a file that another program holds open.
std::optional<DosFileFacts> HostTree::Examine(const HostPath& path) {
  const std::wstring hostPath = state_->PathOf(path);
  const DWORD attributes = ::GetFileAttributesW(hostPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error)) return std::nullopt;
    RefuseWithError(error, HostSite::File);
  }
  const bool link = IsLinkEntry(hostPath, attributes);
  const HANDLE handle = ::CreateFileW(hostPath.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  DosFileFacts facts;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (link && error == ERROR_CANT_RESOLVE_FILENAME) {
      facts.Kind = DosEntryKind::LinkLoop;
    } else if (link && IsMissing(error)) {
      facts.Kind = DosEntryKind::Nothing;
    } else {
      RefuseWithError(error, HostSite::File);
    }
  } else {
    const std::unique_ptr<void, HandleCloser> closing(handle);
    facts = FactsOfHandle(handle);
  }
  facts.ThroughLink = link;
  return facts;
}

DosHandle HostTree::Open(const HostPath& path, DosAccess access) {
  return state_->Adopt(OpenDiskFile(state_->PathOf(path), access, OPEN_EXISTING, HostSite::File),
                       access == DosAccess::Write, path);
}

// CREATE_NEW follows no link: a new file is made at the name itself or not at all.
DosHandle HostTree::Create(const HostPath& path, Creation how) {
  const std::wstring hostPath = state_->PathOf(path);
  if (how == Creation::New)
    return state_->Adopt(OpenHandle(hostPath, DosAccess::Write, CREATE_NEW, HostSite::NewFile),
                         true, path);
  const HANDLE handle = ::CreateFileW(hostPath.c_str(), GENERIC_WRITE, kShareWhenWriting, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && IsMissing(::GetLastError())) {
    throw DosFault(DosFailure::PathNotFound,
                   "it is a symbolic link to a file whose folder does not exist");
  }
  if (handle == INVALID_HANDLE_VALUE) RefuseWithLastError(HostSite::NewFile);
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  }
  return state_->Adopt(handle, true, path);
}

// The name is noted before the call that creates the file, so that a signal at any instant
// removes it. The replaced file's attributes and security come to the new file when it replaces
// it (ReplaceFileW); until then it has what a new file of its folder gets.
HostTree::ScratchFile HostTree::CreateScratch(const HostPath& path,
                                              const std::optional<HostPath>&) {
  const std::wstring hostPath = state_->PathOf(path);
  RememberPendingScratch(hostPath);
  OnScopeEnd forget([&] { ForgetPendingScratch(hostPath); });
  const DosHandle handle = state_->Adopt(
      OpenHandle(hostPath, DosAccess::Write, CREATE_NEW, HostSite::NewFile), true, path);
  forget.Dismiss();
  return {handle, {}};
}

void HostTree::MakeDirectory(const HostPath& path) {
  if (!::CreateDirectoryW(state_->PathOf(path).c_str(), nullptr))
    RefuseWithLastError(HostSite::NewFile);
}

std::size_t HostTree::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  const HANDLE file = state_->OpenFileOf(handle).Handle;
  std::size_t done = 0;
  while (done < into.size()) {
    OVERLAPPED at = At(offset + done);
    const auto wanted = static_cast<DWORD>(std::min(into.size() - done, kMostAtOnce));
    DWORD got = 0;
    if (!::ReadFile(file, into.data() + done, wanted, &got, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      RefuseWithLastError(HostSite::File);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::size_t HostTree::WriteAt(DosHandle handle, std::uint64_t offset, std::span<const char> bytes) {
  const HANDLE file = state_->OpenFileOf(handle).Handle;
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kMostAtOnce));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, wanted, &written, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
        state_->OpenFiles.at(handle).ShortWriteError = error;
        break;
      }
      RefuseWithError(error, HostSite::File);
    }
    if (written == 0) break;
    done += written;
  }
  return done;
}

void HostTree::Truncate(DosHandle handle) {
  CutTo(handle, 0);
}

// A new file is only safe once the directory entry that names it is on disk as well. A file open
// for reading has nothing of its own to bring there.
void HostTree::Commit(DosHandle handle) {
  const State::OpenFile& file = state_->OpenFileOf(handle);
  if (file.Writable && !::FlushFileBuffers(file.Handle)) RefuseWithLastError(HostSite::File);
  FlushDirectory(file.Directory);
}

DosFileFacts HostTree::FactsOf(DosHandle handle) {
  return FactsOfHandle(state_->OpenFileOf(handle).Handle);
}

void HostTree::Close(DosHandle handle) {
  const HANDLE file = state_->OpenFileOf(handle).Handle;
  state_->OpenFiles.erase(handle);
  if (!::CloseHandle(file)) RefuseWithLastError(HostSite::File);
}

// Windows deletes no read-only file, and removes a link to a directory as a directory: the name
// goes either way, never what a link points to.
void HostTree::RemoveName(const HostPath& path) {
  const std::wstring hostPath = state_->PathOf(path);
  const DWORD attributes = ::GetFileAttributesW(hostPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && IsReadOnlyFile(attributes))
    ::SetFileAttributesW(hostPath.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
  const bool removed = attributes != INVALID_FILE_ATTRIBUTES && IsDirectory(attributes)
                           ? ::RemoveDirectoryW(hostPath.c_str())
                           : ::DeleteFileW(hostPath.c_str());
  if (!removed) RefuseWithLastError(HostSite::File);
  ForgetPendingScratch(hostPath);
}

std::string HostTree::Rename(const HostPath& from, const HostPath& to, Replaced replaced) {
  const std::wstring fromPath = state_->PathOf(from);
  const std::wstring toPath = state_->PathOf(to);
  if (replaced == Replaced::Nothing) {
    if (!::MoveFileExW(fromPath.c_str(), toPath.c_str(), MOVEFILE_WRITE_THROUGH))
      RefuseWithLastError(HostSite::File);
  } else if (HeldWithoutDeleteSharing(toPath)) {
    if (HeldByAnotherProgram(toPath))
      RefuseAs(DosFailure::SharingViolation, ERROR_SHARING_VIOLATION);
    RefuseAs(DosFailure::AccessDenied, ERROR_ACCESS_DENIED);
  } else if (!::ReplaceFileW(toPath.c_str(), fromPath.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    const DWORD error = ::GetLastError();
    if (MayBeHeld(error) && HeldByAnotherProgram(toPath))
      RefuseAs(DosFailure::SharingViolation, ERROR_SHARING_VIOLATION);
    RefuseWithError(error, HostSite::File);
  }
  ForgetPendingScratch(fromPath);
  return {};
}

void HostTree::CommitDirectory(const HostPath& directory) {
  FlushDirectory(state_->PathOf(directory));
}

// A new file has what its folder gives it from the start.
std::string HostTree::GiveNewFileMode(DosHandle) {
  return {};
}

// A reparse point that stands for another file is followed by opening what it reaches; a name
// that is none leads to itself.
HostTarget HostTree::FollowLinks(const HostPath& path) {
  if (path.empty()) return {Shown(path), {}};
  const std::wstring hostPath = state_->PathOf(path);
  const DWORD attributes = ::GetFileAttributesW(hostPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !IsLinkEntry(hostPath, attributes)) {
    HostPath folder = path;
    folder.pop_back();
    return {Shown(folder), path.back()};
  }
  const HANDLE reached = ::CreateFileW(hostPath.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (reached == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (IsMissing(error))
      throw DosFault(DosFailure::PathNotFound,
                     "it is a symbolic link to nothing that can be found");
    RefuseWithError(error, HostSite::File);
  }
  const std::unique_ptr<void, HandleCloser> closing(reached);
  return SplitHostPath(FinalPathOf(reached));
}

// Windows tells a folder's rights only by trying: the replacement finds out when it creates its
// scratch file.
bool HostTree::TakesNewEntries(const HostPath& directory) {
  const DWORD attributes = ::GetFileAttributesW(state_->PathOf(directory).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && IsDirectory(attributes);
}

std::string HostTree::ShownOpenFile(DosHandle handle) const {
  const auto file = state_->OpenFiles.find(handle);
  return file == state_->OpenFiles.end() ? state_->RootShown : file->second.Shown;
}

std::string HostTree::ShortWriteCause(DosHandle handle) const {
  const auto file = state_->OpenFiles.find(handle);
  return Win32ErrorText(file == state_->OpenFiles.end() ? ERROR_DISK_FULL
                                                        : file->second.ShortWriteError);
}

// Windows refuses to open a directory as a file as access denied.
std::string HostTree::CauseOf(HostRefusal refusal) const {
  switch (refusal) {
    case HostRefusal::MissingFile:
      return Win32ErrorText(ERROR_FILE_NOT_FOUND);
    case HostRefusal::MissingDirectory:
      return Win32ErrorText(ERROR_PATH_NOT_FOUND);
    case HostRefusal::NotADirectory:
      return Win32ErrorText(ERROR_DIRECTORY);
    case HostRefusal::IsADirectory:
      return Win32ErrorText(ERROR_ACCESS_DENIED);
    case HostRefusal::ReadOnly:
      return "the file has the read-only attribute";
    case HostRefusal::LinkLoop:
      return Win32ErrorText(ERROR_CANT_RESOLVE_FILENAME);
  }
  return Win32ErrorText(ERROR_INVALID_PARAMETER);
}

namespace {

// The lock is the file's first byte, which need not be there: a lock may lie beyond the end. Its
// holder shares the file for reading and writing but not for deleting, so that nobody removes it
// while it is held.
constexpr DWORD kShareTheLock = FILE_SHARE_READ | FILE_SHARE_WRITE;

// LockFileEx without waiting: 0 when the lock is taken, ERROR_LOCK_VIOLATION when another holds
// one in its way, or the error of a refusal.
DWORD TryLock(HANDLE file, DWORD flags) {
  OVERLAPPED at{};
  if (::LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
  return ::GetLastError();
}

// A file system that keeps no locks (a share whose server does not) refuses them the way DOS
// without SHARE refused a lock: access denied.
[[noreturn]] void RefuseLock(DWORD error) {
  const bool noLocksHere = error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
  if (noLocksHere) RefuseAs(DosFailure::AccessDenied, error);
  RefuseWithError(error, HostSite::File);
}

}  // namespace

// The locked handle stays among the open files until the tree ends; the host releases its lock
// when the process ends, however it ends.
bool HostTree::TakeLock(const HostPath& path) {
  const HANDLE file = ::CreateFileW(state_->PathOf(path).c_str(), GENERIC_READ, kShareTheLock,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) RefuseWithLastError(HostSite::NewFile);
  const DWORD error = TryLock(file, LOCKFILE_EXCLUSIVE_LOCK);
  if (error != 0) {
    ::CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION) return false;
    RefuseLock(error);
  }
  state_->Adopt(file, false, path);
  return true;
}

// The shared lock is given back before the handle is closed: Windows releases the locks of a
// closed handle only in its own time.
bool HostTree::LockHeld(const HostPath& path) {
  const HANDLE file = ::CreateFileW(state_->PathOf(path).c_str(), GENERIC_READ, kShareTheLock,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return false;
    RefuseWithError(error, HostSite::File);
  }
  const std::unique_ptr<void, HandleCloser> closing(file);
  const DWORD error = TryLock(file, 0);
  if (error == ERROR_LOCK_VIOLATION) return true;
  if (error != 0) RefuseLock(error);
  ::UnlockFile(file, 0, 0, 1, 0);
  return false;
}

void HostTree::CutTo(DosHandle handle, std::uint64_t length) {
  const HANDLE file = state_->OpenFileOf(handle).Handle;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  if (!::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file))
    RefuseWithLastError(HostSite::File);
}

}  // namespace tolvarek
