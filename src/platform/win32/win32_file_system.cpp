#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/dos_name.h"
#include "platform/host_name.h"
#include "platform/host_platform.h"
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

// The components of a full name on drive C:; one on another drive is nowhere.
std::vector<std::string> ComponentsOf(std::string_view fullName) {
  std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) RefuseAs(DosFailure::PathNotFound, ERROR_PATH_NOT_FOUND);
  return std::move(*components);
}

template <typename Text>
Text JoinHostPath(const Text& directory, const Text& name) {
  Text path = directory;
  if (path.empty() || path.back() != '\\') path.push_back('\\');
  path.append(name);
  return path;
}

// The folder as an absolute \\?\ path, which the host takes as it stands: no name in it is
// shortened, trimmed of trailing dots or spaces, or taken for a device, and none is too long.
std::wstring LiteralHostPath(const std::string& folder) {
  const std::wstring given = WideOfUtf8(folder);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return given;
    const bool fits = length < full.size();
    full.resize(length);
    if (fits) break;
  }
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

// The entries of a host directory that DOS sees.
VisibleEntries VisibleEntriesOf(const std::wstring& hostDirectory) {
  WIN32_FIND_DATAW entry{};
  const HANDLE first =
      ::FindFirstFileExW(JoinHostPath<std::wstring>(hostDirectory, L"*").c_str(), FindExInfoBasic,
                         &entry, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  VisibleEntries entries;
  if (first == INVALID_HANDLE_VALUE) {
    // The root of a drive holds no "." and ".." to list.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    RefuseWithLastError(HostSite::Directory);
  }
  const std::unique_ptr<void, FindCloser> find(first);
  do {
    if (const std::optional<std::string> name = Utf8OfWide(entry.cFileName)) entries.Add(*name);
  } while (::FindNextFileW(find.get(), &entry));
  if (::GetLastError() != ERROR_NO_MORE_FILES) RefuseWithLastError(HostSite::Directory);
  return entries;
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

std::optional<std::string> FindHostName(const std::wstring& hostDirectory,
                                        std::string_view dosName) {
  return VisibleEntriesOf(hostDirectory).HostNameOf(dosName);
}

// Nothing when the entry is not there.
std::optional<DWORD> AttributesOf(const std::wstring& hostPath, HostSite site) {
  const DWORD attributes = ::GetFileAttributesW(hostPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) RefuseWithError(error, site);
  return std::nullopt;
}

bool IsDirectory(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReadOnlyFile(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Windows refuses to write or delete a read-only file on its own, but each operation asks first,
// so that the refusal is the same everywhere and names its cause.
void RefuseReadOnly(DWORD attributes) {
  if (IsReadOnlyFile(attributes))
    throw DosFault(DosFailure::AccessDenied, "the file has the read-only attribute");
}

// Another program may read a file while it is read or written here, and write one while it is
// read (a node adding to the caller log), as on Linux; a program that holds a file open without
// sharing it makes the open a sharing violation.
constexpr DWORD kShareWhenReading = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareWhenWriting = FILE_SHARE_READ;

HANDLE OpenHandle(const std::wstring& hostPath, DosAccess access, DWORD disposition,
                  HostSite site) {
  const bool writing = access == DosAccess::Write;
  const HANDLE handle = ::CreateFileW(hostPath.c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                                      writing ? kShareWhenWriting : kShareWhenReading, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RefuseWithLastError(site);
  return handle;
}

// Refusals that mean the host keeps the entries of a directory its own way: a file system that
// journals them, or one that cannot flush a directory at all.
bool DirectoryKeptByTheHost(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED;
}

void FlushDirectory(const std::wstring& hostDirectory) {
  const HANDLE directory =
      ::CreateFileW(hostDirectory.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
  facts.NormalFile =
      !IsDirectory(information.dwFileAttributes) && ::GetFileType(file) == FILE_TYPE_DISK;
  return facts;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

}  // namespace

Win32FileSystem::HostFolder Win32FileSystem::HostFolder::Entry(const std::string& hostName) const {
  return {JoinHostPath(Path, WideOfUtf8(hostName)), JoinHostPath(Shown, hostName)};
}

// A full name as found on the host: the directory exists; the file may not.
struct Win32FileSystem::HostFile {
  HostFolder Directory;
  // The host name found, or the one a new file gets: its DOS name, upper-case.
  std::string Name;
  std::optional<DWORD> Attributes;

  HostFolder Whole() const { return Directory.Entry(Name); }
  // The attributes of a file that is there; a directory is no file to open, delete or replace.
  DWORD ExistingFile() const {
    if (!Attributes) RefuseAs(DosFailure::FileNotFound, ERROR_FILE_NOT_FOUND);
    if (IsDirectory(*Attributes)) RefuseAs(DosFailure::AccessDenied, ERROR_ACCESS_DENIED);
    return *Attributes;
  }
};

Win32FileSystem::Win32FileSystem(const std::string& rootDirectory)
    : root_{LiteralHostPath(rootDirectory), rootDirectory} {
  std::replace(root_.Shown.begin(), root_.Shown.end(), '/', '\\');
}

Win32FileSystem::~Win32FileSystem() {
  for (const auto& [handle, file] : openFiles_) ::CloseHandle(file.Handle);
}

char Win32FileSystem::CurrentDrive() const {
  return kHostDrive;
}

bool Win32FileSystem::DriveExists(char drive) const {
  return drive == kHostDrive;
}

std::string Win32FileSystem::CurrentDirectory(char) const {
  return "\\";
}

// Components are resolved one by one from the root, each among the entries DOS sees, so a name
// that no DOS directory can hold ("..") is found nowhere.
Win32FileSystem::HostFolder Win32FileSystem::HostDirectory(
    std::span<const std::string> directories) const {
  HostFolder folder = root_;
  for (const std::string& directory : directories) {
    const std::optional<std::string> hostName = FindHostName(folder.Path, directory);
    if (!hostName) RefuseAs(DosFailure::PathNotFound, ERROR_PATH_NOT_FOUND);
    folder = folder.Entry(*hostName);
    const std::optional<DWORD> attributes = AttributesOf(folder.Path, HostSite::Directory);
    if (!attributes) RefuseAs(DosFailure::PathNotFound, ERROR_PATH_NOT_FOUND);
    if (!IsDirectory(*attributes)) RefuseAs(DosFailure::PathNotFound, ERROR_DIRECTORY);
  }
  return folder;
}

// As far as the name's directories are there (and can be listed), their host names; the rest as
// new entries would be named.
std::string Win32FileSystem::HostPathOf(const std::string& fullName) const {
  const std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) return Cp437ToUtf8(fullName);  // on no drive of the host
  HostFolder folder = root_;
  bool found = true;
  for (const std::string& component : *components) {
    std::optional<std::string> hostName;
    try {
      if (found) hostName = FindHostName(folder.Path, component);
    } catch (const DosFault&) {
      // A file where a directory should be, or one that cannot be listed: nothing below is there.
    }
    found = hostName.has_value();
    folder = folder.Entry(found ? *hostName : Cp437ToUtf8(component));
  }
  return folder.Shown;
}

std::string Win32FileSystem::HostPathOfOpenFile(DosHandle handle) const {
  const auto file = openFiles_.find(handle);
  return file == openFiles_.end() ? root_.Shown : file->second.Shown;
}

std::string Win32FileSystem::ShortWriteCause(DosHandle handle) const {
  const auto file = openFiles_.find(handle);
  return Win32ErrorText(file == openFiles_.end() ? ERROR_DISK_FULL : file->second.ShortWriteError);
}

Win32FileSystem::HostFile Win32FileSystem::Find(std::string_view fullName) const {
  std::vector<std::string> components = ComponentsOf(fullName);
  const std::string name = components.empty() ? std::string() : std::move(components.back());
  if (!components.empty()) components.pop_back();
  HostFile file{HostDirectory(components), {}, {}};
  if (!IsDosName(name)) RefuseAs(DosFailure::FileNotFound, ERROR_FILE_NOT_FOUND);
  std::optional<std::string> hostName = FindHostName(file.Directory.Path, name);
  file.Name = hostName ? std::move(*hostName) : Cp437ToUtf8(name);
  if (hostName) file.Attributes = AttributesOf(file.Whole().Path, HostSite::File);
  return file;
}

// A file that is not there is created only where no host entry holds its name: a file that DOS
// does not see (a long name's short name is one) is never opened in its place.
DosHandle Win32FileSystem::Open(const HostFile& file, DosAccess access, bool create) {
  const bool isNew = create && !file.Attributes;
  const HostFolder whole = file.Whole();
  const HANDLE handle = OpenHandle(whole.Path, access, isNew ? CREATE_NEW : OPEN_EXISTING,
                                   isNew ? HostSite::NewFile : HostSite::File);
  try {
    const DosHandle dosHandle = nextHandle_++;
    openFiles_.emplace(dosHandle, OpenFile{handle, access == DosAccess::Write, file.Directory.Path,
                                           whole.Shown, ERROR_DISK_FULL});
    return dosHandle;
  } catch (...) {
    ::CloseHandle(handle);
    throw;
  }
}

const Win32FileSystem::OpenFile& Win32FileSystem::OpenFileOf(DosHandle handle) const {
  const auto file = openFiles_.find(handle);
  if (file == openFiles_.end()) RefuseAs(DosFailure::GeneralFailure, ERROR_INVALID_HANDLE);
  return file->second;
}

DosHandle Win32FileSystem::OpenExisting(const std::string& fullName, DosAccess access) {
  const HostFile file = Find(fullName);
  const DWORD attributes = file.ExistingFile();
  if (access == DosAccess::Write) RefuseReadOnly(attributes);
  return Open(file, access, false);
}

// The old contents stay: the file layer cuts them only when it first writes.
DosHandle Win32FileSystem::Create(const std::string& fullName) {
  const HostFile file = Find(fullName);
  if (file.Attributes) RefuseReadOnly(file.ExistingFile());
  return Open(file, DosAccess::Write, true);
}

std::size_t Win32FileSystem::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  const HANDLE file = OpenFileOf(handle).Handle;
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

std::size_t Win32FileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                     std::span<const char> bytes) {
  const HANDLE file = OpenFileOf(handle).Handle;
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kMostAtOnce));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data() + done, wanted, &written, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
        openFiles_.at(handle).ShortWriteError = error;
        break;
      }
      RefuseWithError(error, HostSite::File);
    }
    if (written == 0) break;
    done += written;
  }
  return done;
}

void Win32FileSystem::Truncate(DosHandle handle) {
  const HANDLE file = OpenFileOf(handle).Handle;
  const LARGE_INTEGER start{};
  if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(file))
    RefuseWithLastError(HostSite::File);
}

// A new file is only safe once the directory entry that names it is on disk as well. A file open
// for reading has nothing of its own to bring there.
void Win32FileSystem::Commit(DosHandle handle) {
  const OpenFile& file = OpenFileOf(handle);
  if (file.Writable && !::FlushFileBuffers(file.Handle)) RefuseWithLastError(HostSite::File);
  FlushDirectory(file.Directory);
}

DosFileFacts Win32FileSystem::FactsOf(DosHandle handle) {
  return FactsOfHandle(OpenFileOf(handle).Handle);
}

void Win32FileSystem::Close(DosHandle handle) {
  const HANDLE file = OpenFileOf(handle).Handle;
  openFiles_.erase(handle);
  if (!::CloseHandle(file)) RefuseWithLastError(HostSite::File);
}

std::vector<std::string> Win32FileSystem::ListNormalFiles(const std::string& directoryFullName) {
  const HostFolder folder = HostDirectory(ComponentsOf(directoryFullName));
  std::vector<std::string> names;
  for (HostEntry& entry : VisibleEntriesOf(folder.Path).Entries()) {
    const std::optional<DWORD> attributes =
        AttributesOf(folder.Entry(entry.HostName).Path, HostSite::File);
    if (attributes && !IsDirectory(*attributes)) names.push_back(std::move(entry.DosName));
  }
  return names;
}

// Asking for the attributes alone, with everything shared, is no sharing violation: the facts are
// told also of a file that another program holds open.
DosFileFacts Win32FileSystem::FactsOf(const std::string& fullName) {
  const HostFile file = Find(fullName);
  if (!file.Attributes) RefuseAs(DosFailure::FileNotFound, ERROR_FILE_NOT_FOUND);
  const HANDLE handle = ::CreateFileW(file.Whole().Path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RefuseWithLastError(HostSite::File);
  const std::unique_ptr<void, HandleCloser> closing(handle);
  DosFileFacts facts = FactsOfHandle(handle);
  facts.ThroughLink = IsLinkEntry(file.Whole().Path, *file.Attributes);
  return facts;
}

void Win32FileSystem::Remove(const std::string& fullName) {
  const HostFile file = Find(fullName);
  RefuseReadOnly(file.ExistingFile());
  if (!::DeleteFileW(file.Whole().Path.c_str())) RefuseWithLastError(HostSite::File);
}

// A target found under another case is replaced under its own host name. One that is not there
// is never an entry DOS does not see: that is not replaced.
void Win32FileSystem::Rename(const std::string& fromFullName, const std::string& toFullName) {
  const HostFile from = Find(fromFullName);
  from.ExistingFile();
  const HostFile to = Find(toFullName);
  if (to.Attributes) RefuseReadOnly(to.ExistingFile());
  const DWORD replacing = to.Attributes ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!::MoveFileExW(from.Whole().Path.c_str(), to.Whole().Path.c_str(),
                     replacing | MOVEFILE_WRITE_THROUGH))
    RefuseWithLastError(HostSite::File);
}

void Win32FileSystem::CommitDirectory(const std::string& directoryFullName) {
  FlushDirectory(HostDirectory(ComponentsOf(directoryFullName)).Path);
}

std::unique_ptr<DosFileSystem> OpenHostFileSystem(const std::string& rootDirectory) {
  return std::make_unique<Win32FileSystem>(rootDirectory);
}

}  // namespace tolvarek
