#include "platform/host_tree_file_system.h"

#include <memory>
#include <utility>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/dos_file_place.h"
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
    if (facts->Kind == DosEntryKind::LinkLoop)
      Refuse(DosFailure::AccessDenied, HostRefusal::LinkLoop);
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
  if (found.Facts->Kind == DosEntryKind::LinkLoop)
    Refuse(DosFailure::AccessDenied, HostRefusal::LinkLoop);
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
  return Register({tree_.Open(found.Path(), access), fullName, nullptr});
}

// A file that is not there is created only where no host entry holds its name (one that DOS does
// not see, such as a short name Windows made up, is never opened in its place); a symbolic link
// to nothing gets its target.
DosHandle HostTreeFileSystem::Create(const std::string& fullName) {
  const Found found = Find(fullName);
  if (!found.Facts)
    return Register({tree_.Create(found.Path(), HostTree::Creation::New), fullName, nullptr});
  if (found.Facts->ThroughLink && found.Facts->Kind == DosEntryKind::Nothing)
    return Register(
        {tree_.Create(found.Path(), HostTree::Creation::ThroughLink), fullName, nullptr});
  RefuseReadOnly(ExistingFile(found));
  return Register({tree_.Open(found.Path(), DosAccess::Write), fullName, nullptr});
}

// A new directory gets its DOS name in upper case, as a new file does; a host entry that DOS does
// not see is never taken for it.
void HostTreeFileSystem::MakeDirectory(const std::string& fullName) {
  const Found found = Find(fullName);
  if (found.Facts) Refuse(DosFailure::AccessDenied, HostRefusal::IsADirectory);
  tree_.MakeDirectory(found.Path());
}

std::size_t HostTreeFileSystem::ReadAt(DosHandle handle, std::uint64_t offset,
                                       std::span<char> into) {
  const Opened& opened = OpenedOf(handle);
  if (opened.Replacement) throw DosFault(DosFailure::AccessDenied);  // a file being written
  return tree_.ReadAt(opened.TreeHandle, offset, into);
}

std::size_t HostTreeFileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                        std::span<const char> bytes) {
  const Opened& opened = OpenedOf(handle);
  if (opened.Replacement) return opened.Replacement->WriteAt(offset, bytes);
  return tree_.WriteAt(opened.TreeHandle, offset, bytes);
}

void HostTreeFileSystem::Truncate(DosHandle handle) {
  const Opened& opened = OpenedOf(handle);
  if (opened.Replacement) return opened.Replacement->Truncate();
  tree_.Truncate(opened.TreeHandle);
}

void HostTreeFileSystem::Commit(DosHandle handle) {
  const Opened& opened = OpenedOf(handle);
  if (opened.Replacement) return opened.Replacement->Commit();
  tree_.Commit(opened.TreeHandle);
}

DosFileFacts HostTreeFileSystem::FactsOf(DosHandle handle) {
  const Opened& opened = OpenedOf(handle);
  if (opened.Replacement) return opened.Replacement->Facts();
  return tree_.FactsOf(opened.TreeHandle);
}

// A replacement's record stays until it is finished or given up; a handle of the tree goes.
void HostTreeFileSystem::Close(DosHandle handle) {
  Opened& opened = OpenedOf(handle);
  opened.Open = false;
  if (opened.Replacement) return opened.Replacement->Close();
  const DosHandle treeHandle = opened.TreeHandle;
  opened_.erase(handle);
  tree_.Close(treeHandle);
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
  if (firstPlaces_.contains(CanonicalDosName(toFullName))) ReachAsFirstFound(toFullName);
  const Found to = Find(toFullName);
  if (to.Facts && to.Facts->Kind != DosEntryKind::Nothing) RefuseReadOnly(ExistingFile(to));
  return tree_.Rename(from.Path(), to.Path(),
                      to.Facts ? Replaced::TakingItsAttributes : Replaced::Nothing);
}

void HostTreeFileSystem::CommitDirectory(const std::string& directoryFullName) {
  tree_.CommitDirectory(HostDirectory(ComponentsOf(directoryFullName)));
}

// A symbolic link is followed to where it leads; a name of the board's own is taken where the DOS
// look-up found it, spelt as the board spells it.
HostTreeFileSystem::Reached HostTreeFileSystem::Reach(const Found& found) {
  const bool link = found.Facts && found.Facts->ThroughLink;
  Reached reached{
      link ? tree_.FollowLinks(found.Path()) : HostTarget{tree_.Shown(found.Directory), found.Name},
      {}};
  if (const std::optional<DosFileFacts> folder = tree_.Examine(found.Directory))
    dosFolders_.insert({folder->Identity.Volume, folder->Identity.Index});
  HostTree there(reached.Target.Folder);
  const HostPath file = reached.Target.Name.empty() ? HostPath{} : HostPath{reached.Target.Name};
  DosFilePlace& place = reached.Place;
  if (const std::optional<DosFileFacts> folder = there.Examine({})) place.Folder = folder->Identity;
  place.Name = reached.Target.Name;
  place.ThroughLink = link;
  place.FolderTakesNewFiles = there.TakesNewEntries({});
  place.Shown = there.Shown(file);
  const std::optional<DosFileFacts> facts = link ? there.Examine(file) : found.Facts;
  if (facts && (facts->Kind == DosEntryKind::NormalFile || facts->Kind == DosEntryKind::Directory ||
                facts->Kind == DosEntryKind::NotAFile)) {
    place.File = facts->Identity;
    place.Links = facts->Links;
    place.ReadOnly = facts->ReadOnly;
  }
  return reached;
}

HostTreeFileSystem::Reached HostTreeFileSystem::ReachAsFirstFound(const std::string& fullName) {
  Reached reached = Reach(Find(fullName));
  const auto [first, isNew] = firstPlaces_.try_emplace(CanonicalDosName(fullName), reached.Place);
  if (!isNew && !LeadsWhereItLed(first->second, reached.Place))
    throw DosFault(DosFailure::AccessDenied,
                   "the name no longer leads to " + first->second.Shown +
                       ", as it did when the run began (it was changed during the run)");
  return reached;
}

DosFilePlace HostTreeFileSystem::PlaceOf(const std::string& fullName) {
  Reached reached = Reach(Find(fullName));
  firstPlaces_.try_emplace(CanonicalDosName(fullName), reached.Place);
  return std::move(reached.Place);
}

// The board's own scratch name is taken in a folder the run reaches by a DOS name, where DOS
// sees it too; elsewhere (a link's target outside the board) the hidden one.
DosReplacement HostTreeFileSystem::BeginReplacement(const std::string& fullName,
                                                    bool mayWriteInPlace) {
  const Reached reached = ReachAsFirstFound(fullName);
  const bool dosFolder =
      dosFolders_.contains({reached.Place.Folder.Volume, reached.Place.Folder.Index});
  auto replacement = std::make_unique<HostReplacement>(
      reached.Target,
      HostReplacement::Rules{dosFolder ? ScratchNaming::Board : ScratchNaming::Hidden,
                             mayWriteInPlace});
  DosReplacement started{0, replacement->Way(), replacement->LeftoversRemoved()};
  started.Handle = Register({0, fullName, std::move(replacement)});
  return started;
}

std::string HostTreeFileSystem::FinishReplacement(DosHandle handle) {
  const auto found = opened_.find(handle);
  if (found == opened_.end() || !found->second.Replacement)
    throw DosFault(DosFailure::GeneralFailure, "no such replacement");
  Opened& opened = found->second;
  ReachAsFirstFound(opened.FullName);
  opened.Replacement->Finish();
  std::string notKept = opened.Replacement->NotKept();
  opened_.erase(handle);
  return notKept;
}

void HostTreeFileSystem::AbandonReplacement(DosHandle handle) {
  opened_.erase(handle);
}

DosHandle HostTreeFileSystem::Register(Opened opened) {
  const DosHandle handle = nextHandle_++;
  opened_.emplace(handle, std::move(opened));
  return handle;
}

HostTreeFileSystem::Opened& HostTreeFileSystem::OpenedOf(DosHandle handle) {
  const auto found = opened_.find(handle);
  if (found == opened_.end() || !found->second.Open)
    throw DosFault(DosFailure::GeneralFailure, "no such open file");
  return found->second;
}

const HostTreeFileSystem::Opened& HostTreeFileSystem::OpenedOf(DosHandle handle) const {
  const auto found = opened_.find(handle);
  if (found == opened_.end() || !found->second.Open)
    throw DosFault(DosFailure::GeneralFailure, "no such open file");
  return found->second;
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
  const auto found = opened_.find(handle);
  if (found == opened_.end()) return tree_.Shown({});
  if (found->second.Replacement) return found->second.Replacement->ShownWritten();
  return tree_.ShownOpenFile(found->second.TreeHandle);
}

std::string HostTreeFileSystem::ShortWriteCause(DosHandle handle) const {
  const auto found = opened_.find(handle);
  if (found == opened_.end()) return tree_.ShortWriteCause(handle);
  if (found->second.Replacement) return found->second.Replacement->ShortWriteCause();
  return tree_.ShortWriteCause(found->second.TreeHandle);
}

// The lock is a file of the board like any other: found without regard to case, created under
// its DOS name, refused where it is no file. A lock this program holds already (one work folder
// under two names) is held, not taken again against itself.
bool HostTreeFileSystem::TakeLock(const std::string& fullName) {
  const Found found = Find(fullName);
  if (found.Facts && found.Facts->Kind != DosEntryKind::Nothing) {
    const DosFileFacts& lock = ExistingFile(found);
    if (locksHeld_.contains({lock.Identity.Volume, lock.Identity.Index})) return true;
  }
  if (!tree_.TakeLock(found.Path())) return false;
  if (const std::optional<DosFileFacts> lock = tree_.Examine(found.Path()))
    locksHeld_.insert({lock->Identity.Volume, lock->Identity.Index});
  return true;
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
