/*
 * Keeps a DOS drive in memory as a set of directory names and a map from canonical file names to
 * shared file nodes. Calls that stand for DOS operations are numbered and logged by
 * BeginOperation, which throws a failure planned for that number before any file name or content
 * changes. Set-up and inspection calls such as AddFile and Contents bypass the numbering. An open
 * handle shares its file's node, so it still reaches the bytes after a Rename or Remove. Names
 * given by callers are made canonical first, because the lookups compare them exactly.
 */
#include "platform/fake/fake_file_system.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/dos_name.h"

namespace tolvarek {

namespace {

constexpr std::string_view kRoot = "C:\\";

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back.
std::string_view LastComponentOf(std::string_view canonicalName) {
  return canonicalName.substr(canonicalName.rfind('\\') + 1);
}

}  // namespace

FakeFileSystem::FakeFileSystem() {
  directories_.insert(std::string(kRoot));
}

// Adds the directory and climbs through its parents until one is already known. The root inserted
// by the constructor ends the climb for names beneath it.
void FakeFileSystem::AddDirectory(std::string_view fullName) {
  std::string name = CanonicalDosName(fullName);
  while (directories_.insert(name).second) name = std::string(CanonicalParent(name));
}

// Puts a new node under the name, so a handle opened on an earlier file of that name keeps the old
// bytes. Free space is not charged.
void FakeFileSystem::AddFile(std::string_view fullName, std::string_view bytes, bool readOnly) {
  const std::string name = CanonicalDosName(fullName);
  AddDirectory(CanonicalParent(name));
  files_[name] = std::make_shared<File>(File{std::string(bytes), readOnly});
}

void FakeFileSystem::SetReadOnly(std::string_view fullName, bool readOnly) {
  const auto it = files_.find(CanonicalDosName(fullName));
  if (it == files_.end()) throw std::invalid_argument("no such file to mark read-only");
  it->second->ReadOnly = readOnly;
}

std::optional<std::string> FakeFileSystem::Contents(std::string_view fullName) const {
  const auto it = files_.find(CanonicalDosName(fullName));
  if (it == files_.end()) return std::nullopt;
  return it->second->Bytes;
}

bool FakeFileSystem::Exists(std::string_view fullName) const {
  return files_.contains(CanonicalDosName(fullName));
}

std::vector<std::string> FakeFileSystem::FileNames() const {
  std::vector<std::string> names;
  for (const auto& [name, file] : files_) names.push_back(name);
  return names;
}

// Plans an inclusive range: first 5 and count 3 fail operations 5, 6 and 7. A count of 0 must plan
// nothing, as its last number would lie before its first.
void FakeFileSystem::FailOperations(std::uint64_t first, std::uint64_t count, DosFailure kind) {
  if (count > 0) failures_.push_back({first, first + count - 1, kind});
}

void FakeFileSystem::FailWithShortWrite(std::uint64_t operation) {
  shortWrites_.insert(operation);
}

void FakeFileSystem::SetFreeSpace(std::uint64_t bytes) {
  freeSpace_ = bytes;
}

std::string FakeFileSystem::CurrentDirectory(char) const {
  return "\\";
}

// The operation is counted before the file is looked up, so refused opens take a number too.
DosHandle FakeFileSystem::OpenExisting(const std::string& fullName, DosAccess access) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation(access == DosAccess::Read ? "OpenExisting(Read)" : "OpenExisting(Write)", name);
  std::shared_ptr<File> file = ExistingFile(name);
  if (access == DosAccess::Write && file->ReadOnly) Refuse(DosFailure::AccessDenied);
  return NewHandle(name, std::move(file), access);
}

// Opens for writing and keeps the contents of an existing file; emptying it takes a separate
// Truncate.
DosHandle FakeFileSystem::Create(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("Create", name);
  RequireParentDirectory(name);
  // Checked before files_[name], which would otherwise leave an empty entry under a directory's
  // name.
  if (directories_.contains(name)) Refuse(DosFailure::AccessDenied);
  std::shared_ptr<File>& file = files_[name];
  if (!file) {
    file = std::make_shared<File>();
  } else if (file->ReadOnly) {
    Refuse(DosFailure::AccessDenied);
  }
  return NewHandle(name, file, DosAccess::Write);
}

std::size_t FakeFileSystem::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  OpenFile& open = HandleFor(handle);
  BeginOperation("ReadAt", open.Name + " @" + std::to_string(offset));
  if (open.Access != DosAccess::Read) Refuse(DosFailure::AccessDenied);
  const std::string& bytes = open.Node->Bytes;
  if (offset >= bytes.size()) return 0;
  const std::size_t count = std::min(into.size(), bytes.size() - offset);
  std::memcpy(into.data(), bytes.data() + offset, count);
  return count;
}

// Returns how many bytes were stored, which a planned short write or a full disk can make fewer
// than asked. A gap between the old end and the offset is filled with zero bytes by resize.
std::size_t FakeFileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                    std::span<const char> bytes) {
  OpenFile& open = HandleFor(handle);
  const std::uint64_t operation =
      BeginOperation("WriteAt", open.Name + " @" + std::to_string(offset));
  if (open.Access != DosAccess::Write) Refuse(DosFailure::AccessDenied);
  File& file = *open.Node;
  std::size_t count = bytes.size();
  // Halving rounds down: 7 bytes become 3, and a single byte becomes 0.
  if (shortWrites_.contains(operation)) count /= 2;
  count = FittingBytes(file, offset, count);
  if (count < bytes.size()) log_.back() += " -> short, " + std::to_string(count);
  if (count == 0) return 0;
  const std::uint64_t end = offset + count;
  if (end > file.Bytes.size()) {
    // Only growth uses up space; bytes written over old ones are free.
    if (freeSpace_) *freeSpace_ -= end - file.Bytes.size();
    file.Bytes.resize(end);
  }
  std::memcpy(file.Bytes.data() + offset, bytes.data(), count);
  return count;
}

void FakeFileSystem::Truncate(DosHandle handle) {
  OpenFile& open = HandleFor(handle);
  BeginOperation("Truncate", open.Name);
  if (open.Access != DosAccess::Write) Refuse(DosFailure::AccessDenied);
  // The size must be read before clear() sets it to 0.
  ReleaseSpace(open.Node->Bytes.size());
  open.Node->Bytes.clear();
}

void FakeFileSystem::Commit(DosHandle handle) {
  BeginOperation("Commit", HandleFor(handle).Name);
}

void FakeFileSystem::Close(DosHandle handle) {
  // A copy, because erasing the handle destroys the name it holds. The handle goes before the
  // operation begins, so a planned failure of Close still leaves it closed.
  const std::string name = HandleFor(handle).Name;
  handles_.erase(handle);
  BeginOperation("Close", name);
}

std::vector<std::string> FakeFileSystem::ListNormalFiles(const std::string& directoryFullName) {
  const std::string directory = CanonicalDosName(directoryFullName);
  BeginOperation("ListNormalFiles", directory);
  if (!directories_.contains(directory)) Refuse(DosFailure::PathNotFound);
  std::vector<std::string> names;
  for (const auto& [name, file] : files_) {
    // Comparing the parent keeps files of subdirectories out of the list.
    if (CanonicalParent(name) == directory) names.emplace_back(LastComponentOf(name));
  }
  return names;
}

bool FakeFileSystem::IsReadOnly(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("IsReadOnly", name);
  return ExistingFile(name)->ReadOnly;
}

void FakeFileSystem::Remove(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("Remove", name);
  const std::shared_ptr<File> file = ExistingFile(name);
  if (file->ReadOnly) Refuse(DosFailure::AccessDenied);
  ReleaseSpace(file->Bytes.size());
  files_.erase(name);
}

void FakeFileSystem::Rename(const std::string& fromFullName, const std::string& toFullName) {
  const std::string from = CanonicalDosName(fromFullName);
  const std::string to = CanonicalDosName(toFullName);
  BeginOperation("Rename", from + " to " + to);
  // This shared pointer keeps the node alive while its old name is erased below.
  std::shared_ptr<File> file = ExistingFile(from);
  RequireParentDirectory(to);
  if (directories_.contains(to)) Refuse(DosFailure::AccessDenied);
  // Past this point a file renamed to itself would be taken for a replaced one, and its space
  // released although it stays.
  if (from == to) return;
  if (const auto replaced = files_.find(to); replaced != files_.end()) {
    if (replaced->second->ReadOnly) Refuse(DosFailure::AccessDenied);
    ReleaseSpace(replaced->second->Bytes.size());
  }
  files_.erase(from);
  files_[to] = std::move(file);
}

// Gives the name the file was opened under, even after a Rename, and the root for an unknown
// handle instead of throwing.
std::string FakeFileSystem::HostPathOfOpenFile(DosHandle handle) const {
  const auto it = handles_.find(handle);
  return it == handles_.end() ? std::string(kRoot) : it->second.Name;
}

std::uint64_t FakeFileSystem::BeginOperation(std::string_view operation, std::string_view subject) {
  const std::uint64_t number = ++operationCount_;
  // The entry must be in the log before the failures are checked, since Refuse appends to the last
  // one.
  log_.push_back(std::to_string(number) + " " + std::string(operation) + " " +
                 std::string(subject));
  for (const PlannedFailure& failure : failures_) {
    if (number >= failure.First && number <= failure.Last) Refuse(failure.Kind);
  }
  return number;
}

// Always throws, so callers go on only when nothing was refused. It needs an entry in the log.
void FakeFileSystem::Refuse(DosFailure kind) {
  log_.back() += std::string(" -> ") + DosFailureName(kind);
  throw DosFault(kind);
}

// An unknown handle is a logic_error rather than a DosFault. Callers look the handle up before
// BeginOperation, so such a call is neither numbered nor logged.
FakeFileSystem::OpenFile& FakeFileSystem::HandleFor(DosHandle handle) {
  const auto it = handles_.find(handle);
  if (it == handles_.end()) {
    throw std::logic_error("DOS handle " + std::to_string(handle) + " is not open");
  }
  return it->second;
}

// The order of the checks decides the failure: missing parent, then a directory of that name, then
// a missing file.
std::shared_ptr<FakeFileSystem::File> FakeFileSystem::ExistingFile(const std::string& name) {
  RequireParentDirectory(name);
  if (directories_.contains(name)) Refuse(DosFailure::AccessDenied);
  const auto it = files_.find(name);
  if (it == files_.end()) Refuse(DosFailure::FileNotFound);
  return it->second;
}

void FakeFileSystem::RequireParentDirectory(const std::string& name) {
  if (!directories_.contains(std::string(CanonicalParent(name)))) {
    Refuse(DosFailure::PathNotFound);
  }
}

DosHandle FakeFileSystem::NewHandle(const std::string& name, std::shared_ptr<File> node,
                                    DosAccess access) {
  // Numbers count upwards and are not given back on Close, so a stale handle does not reach a
  // newer file.
  const DosHandle handle = nextHandle_++;
  handles_.emplace(handle, OpenFile{name, std::move(node), access});
  return handle;
}

std::size_t FakeFileSystem::FittingBytes(const File& file, std::uint64_t offset,
                                         std::size_t count) const {
  if (!freeSpace_) return count;
  // The furthest end the file can reach: with 10 bytes stored and 4 free it is 14, so 8 bytes at
  // offset 10 are cut to 4, and a write starting at 14 stores none.
  const std::uint64_t limit = file.Bytes.size() + *freeSpace_;
  if (offset >= limit) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, limit - offset));
}

void FakeFileSystem::ReleaseSpace(std::uint64_t bytes) {
  if (freeSpace_) *freeSpace_ += bytes;
}

}  // namespace tolvarek
