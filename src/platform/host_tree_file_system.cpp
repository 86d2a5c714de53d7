#include "platform/host_tree_file_system.h"

#include <memory>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/dos_name.h"
#include "platform/host_name.h"
#include "platform/host_platform.h"

namespace tolvarek {

HostPath HostTreeFileSystem::Found::Path() const {
  HostPath path = Directory;
  path.push_back(Name);
  return path;
}

HostTreeFileSystem::HostTreeFileSystem(const std::string& rootDirectory) : tree_(rootDirectory) {}

char HostTreeFileSystem::CurrentDrive() const {
  return kHostDrive;
}

bool HostTreeFileSystem::DriveExists(char drive) const {
  return drive == kHostDrive;
}

std::string HostTreeFileSystem::CurrentDirectory(char) const {
  return "\\";
}

void HostTreeFileSystem::Refuse(DosFailure kind, HostRefusal refusal) const {
  throw DosFault(kind, tree_.CauseOf(refusal));
}

// The components of a full name on drive C:; one on another drive is nowhere.
std::vector<std::string> HostTreeFileSystem::ComponentsOf(std::string_view fullName) const {
  std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) Refuse(DosFailure::PathNotFound, HostRefusal::MissingDirectory);
  return std::move(*components);
}

std::optional<std::string> HostTreeFileSystem::HostNameIn(const HostPath& directory,
                                                          std::string_view dosName) const {
  VisibleEntries entries;
  for (const std::string& name : tree_.List(directory)) entries.Add(name);
  return entries.HostNameOf(dosName);
}

// Components are resolved one by one from the root, each among the entries DOS sees, so a name
// that no DOS directory can hold ("..") is found nowhere.
HostPath HostTreeFileSystem::HostDirectory(std::span<const std::string> directories) const {
  HostPath path;
  for (const std::string& directory : directories) {
    const std::optional<std::string> hostName = HostNameIn(path, directory);
    if (!hostName) Refuse(DosFailure::PathNotFound, HostRefusal::MissingDirectory);
    path.push_back(*hostName);
    const std::optional<DosFileFacts> facts = tree_.Examine(path);
    if (!facts || facts->Kind == DosEntryKind::Nothing)
      Refuse(DosFailure::PathNotFound, HostRefusal::MissingDirectory);
    if (facts->Kind != DosEntryKind::Directory)
      Refuse(DosFailure::PathNotFound, HostRefusal::NotADirectory);
  }
  return path;
}

HostTreeFileSystem::Found HostTreeFileSystem::Find(std::string_view fullName) const {
  std::vector<std::string> components = ComponentsOf(fullName);
  const std::string name = components.empty() ? std::string() : std::move(components.back());
  if (!components.empty()) components.pop_back();
  Found found{HostDirectory(components), {}, {}};
  if (!IsDosName(name)) Refuse(DosFailure::FileNotFound, HostRefusal::MissingFile);
  std::optional<std::string> hostName = HostNameIn(found.Directory, name);
  found.Name = hostName ? std::move(*hostName) : Cp437ToUtf8(name);
  if (hostName) found.Facts = tree_.Examine(found.Path());
  return found;
}

const DosFileFacts& HostTreeFileSystem::ExistingFile(const Found& found) const {
  if (!found.Facts || found.Facts->Kind == DosEntryKind::Nothing)
    Refuse(DosFailure::FileNotFound, HostRefusal::MissingFile);
  if (found.Facts->Kind == DosEntryKind::Directory)
    Refuse(DosFailure::AccessDenied, HostRefusal::IsADirectory);
  if (found.Facts->Kind == DosEntryKind::NotAFile)
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  return *found.Facts;
}

// A file that may not be written is refused here, for root too, who could write it anyway, and
// on hosts whose calls ask the directory rather than the file.
void HostTreeFileSystem::RefuseReadOnly(const DosFileFacts& facts) const {
  if (facts.ReadOnly) Refuse(DosFailure::AccessDenied, HostRefusal::ReadOnly);
}

DosHandle HostTreeFileSystem::OpenExisting(const std::string& fullName, DosAccess access) {
  const Found found = Find(fullName);
  const DosFileFacts& facts = ExistingFile(found);
  if (access == DosAccess::Write) RefuseReadOnly(facts);
  return tree_.Open(found.Path(), access);
}

// A file that is not there is created only where no host entry holds its name (one that DOS does
// not see, such as a short name Windows made up, is never opened in its place); a symbolic link
// to nothing gets its target.
DosHandle HostTreeFileSystem::Create(const std::string& fullName) {
  const Found found = Find(fullName);
  if (!found.Facts) return tree_.Create(found.Path(), HostTree::Creation::New);
  if (found.Facts->ThroughLink && found.Facts->Kind == DosEntryKind::Nothing)
    return tree_.Create(found.Path(), HostTree::Creation::ThroughLink);
  RefuseReadOnly(ExistingFile(found));
  return tree_.Open(found.Path(), DosAccess::Write);
}

bool HostTreeFileSystem::ClearScratch(const std::string& fullName) {
  const Found found = Find(fullName);
  if (!found.Facts) return false;
  if (!found.Facts->ThroughLink && found.Facts->Kind == DosEntryKind::Directory)
    Refuse(DosFailure::AccessDenied, HostRefusal::IsADirectory);
  tree_.RemoveName(found.Path());
  return true;
}

DosHandle HostTreeFileSystem::CreateScratch(const std::string& fullName) {
  return tree_.Create(Find(fullName).Path(), HostTree::Creation::Scratch);
}

std::size_t HostTreeFileSystem::ReadAt(DosHandle handle, std::uint64_t offset,
                                       std::span<char> into) {
  return tree_.ReadAt(handle, offset, into);
}

std::size_t HostTreeFileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                        std::span<const char> bytes) {
  return tree_.WriteAt(handle, offset, bytes);
}

void HostTreeFileSystem::Truncate(DosHandle handle) {
  tree_.Truncate(handle);
}

void HostTreeFileSystem::Commit(DosHandle handle) {
  tree_.Commit(handle);
}

DosFileFacts HostTreeFileSystem::FactsOf(DosHandle handle) {
  return tree_.FactsOf(handle);
}

void HostTreeFileSystem::Close(DosHandle handle) {
  tree_.Close(handle);
}

std::vector<std::string> HostTreeFileSystem::ListNormalFiles(const std::string& directoryFullName) {
  const HostPath directory = HostDirectory(ComponentsOf(directoryFullName));
  VisibleEntries entries;
  for (const std::string& name : tree_.List(directory)) entries.Add(name);
  std::vector<std::string> names;
  for (HostEntry& entry : std::move(entries).Entries()) {
    HostPath path = directory;
    path.push_back(entry.HostName);
    const std::optional<DosFileFacts> facts = tree_.Examine(path);
    if (facts && facts->Kind == DosEntryKind::NormalFile) names.push_back(std::move(entry.DosName));
  }
  return names;
}

DosFileFacts HostTreeFileSystem::FactsOf(const std::string& fullName) {
  const Found found = Find(fullName);
  if (!found.Facts) Refuse(DosFailure::FileNotFound, HostRefusal::MissingFile);
  return *found.Facts;
}

void HostTreeFileSystem::Remove(const std::string& fullName) {
  const Found found = Find(fullName);
  RefuseReadOnly(ExistingFile(found));
  tree_.RemoveName(found.Path());
}

// A target found under another case is replaced under its own host name, so that the directory
// does not end up holding both.
std::string HostTreeFileSystem::Rename(const std::string& fromFullName,
                                       const std::string& toFullName) {
  const Found from = Find(fromFullName);
  ExistingFile(from);
  const Found to = Find(toFullName);
  if (to.Facts && to.Facts->Kind != DosEntryKind::Nothing) RefuseReadOnly(ExistingFile(to));
  return tree_.Rename(from.Path(), to.Path(), to.Facts.has_value());
}

void HostTreeFileSystem::CommitDirectory(const std::string& directoryFullName) {
  tree_.CommitDirectory(HostDirectory(ComponentsOf(directoryFullName)));
}

// As far as the name's directories are there (and can be listed), their host names; the rest as
// new entries would be named.
std::string HostTreeFileSystem::HostPathOf(const std::string& fullName) const {
  const std::optional<std::vector<std::string>> components = ComponentsOnHostDrive(fullName);
  if (!components) return Cp437ToUtf8(fullName);  // on no drive of the host
  HostPath path;
  bool found = true;
  for (const std::string& component : *components) {
    std::optional<std::string> hostName;
    try {
      if (found) hostName = HostNameIn(path, component);
    } catch (const DosFault&) {
      // A file where a directory should be, or one that cannot be listed: nothing below is there.
    }
    found = hostName.has_value();
    path.push_back(found ? *hostName : Cp437ToUtf8(component));
  }
  return tree_.Shown(path);
}

std::string HostTreeFileSystem::HostPathOfOpenFile(DosHandle handle) const {
  return tree_.ShownOpenFile(handle);
}

std::string HostTreeFileSystem::ShortWriteCause(DosHandle handle) const {
  return tree_.ShortWriteCause(handle);
}

// The lock is a file of the board like any other: found without regard to case, created under
// its DOS name, refused where it is no file.
bool HostTreeFileSystem::TakeLock(const std::string& fullName) {
  const Found found = Find(fullName);
  if (found.Facts && found.Facts->Kind != DosEntryKind::Nothing) ExistingFile(found);
  return tree_.TakeLock(found.Path());
}

bool HostTreeFileSystem::LockHeld(const std::string& fullName) {
  const Found found = Find(fullName);
  if (!found.Facts || found.Facts->Kind == DosEntryKind::Nothing) return false;
  ExistingFile(found);
  return tree_.LockHeld(found.Path());
}

std::unique_ptr<DosFileSystem> OpenHostFileSystem(const std::string& rootDirectory) {
  return std::make_unique<HostTreeFileSystem>(rootDirectory);
}

}  // namespace tolvarek
