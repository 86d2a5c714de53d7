/*
 * Keeps a disk in maps: a set of directory names, and file names that lead either to a shared File
 * node or, as symbolic links, to another name. Names are made canonical on entry, so lookups are
 * plain string comparisons. A numbered operation passes through BeginOperation, which logs it and
 * may throw a planned failure before the disk changes; later refusals go through Refuse, which
 * completes the same log line. Changes to bytes and names are also reported to crashStates_, which
 * must stay in step with files_. A replacement runs from BeginReplacement, through writes on its
 * handle, to FinishReplacement or AbandonReplacement.
 */
#include "doubles/fake_file_system.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/dos_name.h"

namespace tolvarek {

namespace {

constexpr std::string_view kRoot = "C:\\";
constexpr std::uint64_t kVolume = 1;
// Directories have identities of their own, apart from the files'.
constexpr std::uint64_t kDirectoryVolume = 2;
// Reached gives up with nothing when the entry after eight links is still a link, which is what
// ends a loop of links.
constexpr int kMostLinksFollowed = 8;

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back. The
// root "C:\" gives an empty component.
std::string_view LastComponentOf(std::string_view canonicalName) {
  return canonicalName.substr(canonicalName.rfind('\\') + 1);
}

}  // namespace

FakeFileSystem::FakeFileSystem() {
  // The root must be there from the start: AddDirectory climbs until it meets a directory already
  // present, and the root is where that climb ends at the latest.
  directories_.insert(std::string(kRoot));
}

void FakeFileSystem::AddDirectory(std::string_view fullName) {
  // Inserts the name, then its parents, until an insert finds one already there. That may stop
  // early because whatever is in the set had its own parents added with it.
  std::string name = CanonicalDosName(fullName);
  while (directories_.insert(name).second) name = std::string(CanonicalParent(name));
}

void FakeFileSystem::AddFile(std::string_view fullName, std::string_view bytes, bool readOnly) {
  const std::string name = CanonicalDosName(fullName);
  AddDirectory(CanonicalParent(name));
  if (const auto existing = files_.find(name); existing != files_.end()) {
    // Only a name with its own node can be given bytes here; a link is rejected even when it leads
    // to a file.
    if (existing->second.LinkTo) throw std::invalid_argument("a symbolic link has that name");
    // The node is changed in place and keeps its Id, so hard links and open handles see the new
    // bytes and the crash model goes on tracking the same file.
    File& file = *existing->second.Node;
    file.Bytes = bytes;
    file.ReadOnly = readOnly;
    file.LastWritten = ++clock_;
    crashStates_.SetDurableBytes(file.Id, bytes);
    return;
  }
  const std::shared_ptr<File> file = NewFile(bytes, readOnly);
  files_[name] = Entry{file, std::nullopt};
  crashStates_.SetDurableBytes(file->Id, bytes);
  crashStates_.SetDurableName(name, file->Id);
}

void FakeFileSystem::AddHardLink(std::string_view fullName, std::string_view existingFullName) {
  const auto existing = files_.find(CanonicalDosName(existingFullName));
  if (existing == files_.end() || existing->second.LinkTo)
    throw std::invalid_argument("no such file to link");
  const std::string name = CanonicalDosName(fullName);
  // Both names share one node, so bytes, read-only mark and lock are common to them, and
  // FactsOfFile counts each name as a link.
  files_[name] = Entry{existing->second.Node, std::nullopt};
  crashStates_.SetDurableName(name, existing->second.Node->Id);
}

void FakeFileSystem::AddSymbolicLink(std::string_view fullName, std::string_view targetFullName) {
  const std::string name = CanonicalDosName(fullName);
  AddDirectory(CanonicalParent(name));
  files_[name] = Entry{nullptr, CanonicalDosName(targetFullName)};
  // The crash model knows names and files but no links, so a link appears in its images as a name
  // for the file it reaches now. A link that reaches nothing is not reported to it.
  if (const std::shared_ptr<File> file = Reached(files_[name]))
    crashStates_.SetDurableName(name, file->Id);
}

void FakeFileSystem::SetReadOnly(std::string_view fullName, bool readOnly) {
  const auto it = files_.find(CanonicalDosName(fullName));
  const std::shared_ptr<File> file = it == files_.end() ? nullptr : Reached(it->second);
  if (!file) throw std::invalid_argument("no such file to mark read-only");
  file->ReadOnly = readOnly;
}

std::optional<std::string> FakeFileSystem::Contents(std::string_view fullName) const {
  const auto it = files_.find(CanonicalDosName(fullName));
  const std::shared_ptr<File> file = it == files_.end() ? nullptr : Reached(it->second);
  if (!file) return std::nullopt;
  return file->Bytes;
}

bool FakeFileSystem::Exists(std::string_view fullName) const {
  return files_.contains(CanonicalDosName(fullName));
}

bool FakeFileSystem::IsSymbolicLink(std::string_view fullName) const {
  const auto it = files_.find(CanonicalDosName(fullName));
  return it != files_.end() && it->second.LinkTo.has_value();
}

std::vector<std::string> FakeFileSystem::FileNames() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : files_) names.push_back(name);
  return names;
}

void FakeFileSystem::FailOperations(std::uint64_t first, std::uint64_t count, DosFailure kind) {
  // The stored range includes both ends: first 3 and count 2 give 3 to 4. A count of 0 is dropped,
  // since its end would lie before its start.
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

DosHandle FakeFileSystem::OpenExisting(const std::string& fullName, DosAccess access) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation(access == DosAccess::Read ? "OpenExisting(Read)" : "OpenExisting(Write)", name);
  std::shared_ptr<File> file = ExistingFile(name);
  // The mark is checked on the file reached, so opening a read-only file for writing through a
  // link is refused too.
  if (access == DosAccess::Write && file->ReadOnly) Refuse(DosFailure::AccessDenied);
  return NewHandle(name, std::move(file), access);
}

DosHandle FakeFileSystem::Create(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("Create", name);
  RequireParentDirectory(name);
  if (directories_.contains(name)) Refuse(DosFailure::AccessDenied);
  const auto existing = files_.find(name);
  // A name that is free gets a new empty file. A file already there is opened as it stands, its
  // bytes kept until Truncate or a write changes them.
  if (existing == files_.end()) return NewHandle(name, AddNewFile(name), DosAccess::Write);
  if (const std::shared_ptr<File> file = Reached(existing->second)) {
    if (file->ReadOnly) Refuse(DosFailure::AccessDenied);
    return NewHandle(name, file, DosAccess::Write);
  }
  // A link to nothing: its target is made, where the target's directory exists.
  const std::string target = *existing->second.LinkTo;
  if (!directories_.contains(std::string(CanonicalParent(target)))) {
    // This refusal carries its own message, so it cannot go through Refuse and adds its outcome to
    // the log line itself.
    log_.back() += " -> PathNotFound";
    throw DosFault(DosFailure::PathNotFound,
                   "it is a symbolic link to " + target + ", whose folder does not exist");
  }
  // The new file is entered under the target's name, while the handle keeps the link's name, which
  // the log then shows.
  return NewHandle(name, AddNewFile(target), DosAccess::Write);
}

std::size_t FakeFileSystem::ReadAt(DosHandle handle, std::uint64_t offset, std::span<char> into) {
  // The handle is looked up before the operation begins, so a handle that is not open throws
  // std::logic_error without using up an operation number or a log line.
  OpenFile& open = HandleFor(handle);
  BeginOperation("ReadAt", open.Name + " @" + std::to_string(offset));
  if (open.Access != DosAccess::Read) Refuse(DosFailure::AccessDenied);
  const std::string& bytes = open.Node->Bytes;
  // Reading at or past the end is no error and gives 0 bytes. The check also keeps the subtraction
  // below from wrapping.
  if (offset >= bytes.size()) return 0;
  const auto at = static_cast<std::size_t>(offset);
  const std::size_t count = std::min(into.size(), bytes.size() - at);
  std::memcpy(into.data(), bytes.data() + at, count);
  return count;
}

std::size_t FakeFileSystem::WriteAt(DosHandle handle, std::uint64_t offset,
                                    std::span<const char> bytes) {
  OpenFile& open = HandleFor(handle);
  const std::uint64_t operation =
      BeginOperation("WriteAt", open.Name + " @" + std::to_string(offset));
  if (open.Access != DosAccess::Write) Refuse(DosFailure::AccessDenied);
  File& file = *open.Node;
  std::size_t count = bytes.size();
  // The planned halving comes before the free space limit, so both can shorten one write. Halving
  // rounds down: a write of one byte becomes a write of none.
  if (shortWrites_.contains(operation)) count /= 2;
  count = FittingBytes(file, offset, count);
  if (count < bytes.size()) log_.back() += " -> short, " + std::to_string(count);
  // A write of nothing leaves the size, the clock and the crash model untouched, even at an offset
  // past the end.
  if (count == 0) return 0;
  const auto at = static_cast<std::size_t>(offset);  // FittingBytes keeps the end in memory
  const std::size_t end = at + count;
  if (end > file.Bytes.size()) {
    // Only growth costs space, and a gap before the offset counts as growth; resize fills it with
    // zeros. Overwriting bytes already in the file costs nothing.
    if (freeSpace_) *freeSpace_ -= end - file.Bytes.size();
    file.Bytes.resize(end);
  }
  std::memcpy(file.Bytes.data() + at, bytes.data(), count);
  file.LastWritten = ++clock_;
  // The crash model gets the shortened count, so its images hold no bytes that the program was
  // told were not written.
  crashStates_.Write(file.Id, offset, std::string_view(bytes.data(), count));
  return count;
}

void FakeFileSystem::Truncate(DosHandle handle) {
  OpenFile& open = HandleFor(handle);
  BeginOperation("Truncate", open.Name);
  if (open.Access != DosAccess::Write) Refuse(DosFailure::AccessDenied);
  File& file = *open.Node;
  // The space is given back before the clear, while the old size can still be read.
  if (freeSpace_) *freeSpace_ += file.Bytes.size();
  file.Bytes.clear();
  file.LastWritten = ++clock_;
  crashStates_.Cut(file.Id);
}

void FakeFileSystem::Commit(DosHandle handle) {
  const OpenFile& open = HandleFor(handle);
  BeginOperation("Commit", open.Name);
  crashStates_.CommitFile(open.Node->Id);
  // The directory comes from the name the handle was opened under, so creating, writing and then
  // committing makes both the bytes and that name durable.
  crashStates_.CommitDirectory(std::string(CanonicalParent(open.Name)));
}

DosFileFacts FakeFileSystem::FactsOf(DosHandle handle) {
  const OpenFile& open = HandleFor(handle);
  BeginOperation("FactsOf(Handle)", open.Name);
  return FactsOfFile(*open.Node);
}

void FakeFileSystem::Close(DosHandle handle) {
  // The name is copied because the erase destroys the record it sits in. Erasing before
  // BeginOperation, which may throw, is what releases the handle even when the close fails.
  const std::string name = HandleFor(handle).Name;
  handles_.erase(handle);
  BeginOperation("Close", name);
}

std::vector<std::string> FakeFileSystem::ListNormalFiles(const std::string& directoryFullName) {
  const std::string directory = CanonicalDosName(directoryFullName);
  BeginOperation("ListNormalFiles", directory);
  if (!directories_.contains(directory)) Refuse(DosFailure::PathNotFound);
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted. Comparing parents for equality leaves out
  // files in deeper directories, and links that reach no file are skipped.
  for (const auto& [name, entry] : files_) {
    if (CanonicalParent(name) == directory && Reached(entry))
      names.emplace_back(LastComponentOf(name));
  }
  return names;
}

DosFileFacts FakeFileSystem::FactsOf(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("FactsOf", name);
  RequireParentDirectory(name);
  DosFileFacts facts;
  if (directories_.contains(name)) {
    facts.Kind = DosEntryKind::Directory;
    return facts;
  }
  const Entry& entry = ExistingEntry(name);
  if (const std::shared_ptr<File> file = Reached(entry)) {
    facts = FactsOfFile(*file);
  } else {
    // A link to nothing is an answer here, with ThroughLink set, whereas a name with no entry at
    // all has already been refused as not found.
    facts.Kind = DosEntryKind::Nothing;
  }
  facts.ThroughLink = entry.LinkTo.has_value();
  return facts;
}

void FakeFileSystem::Remove(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("Remove", name);
  const std::shared_ptr<File> file = ExistingFile(name);
  if (file->ReadOnly) Refuse(DosFailure::AccessDenied);
  // Removing a link takes away the link alone, though the read-only check above looked at the file
  // it reaches. Its target keeps its names, so no space is given back.
  const bool symbolic = files_.at(name).LinkTo.has_value();
  files_.erase(name);
  crashStates_.RemoveName(name);
  if (!symbolic) ReleaseIfUnnamed(*file);
}

DosFilePlace FakeFileSystem::PlaceOf(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("PlaceOf", name);
  RequireParentDirectory(name);
  DosFilePlace place = PlaceOfName(name);
  // try_emplace keeps the first place recorded for a name; later calls return the current place
  // but do not replace it. BeginReplacement, FinishReplacement and Rename compare against this
  // record and refuse if the name now leads elsewhere.
  firstPlaces_.try_emplace(name, place);
  return place;
}

// The scratch name is the replaced file's base name with the extension $$$, beside the file a link
// leads to.
DosReplacement FakeFileSystem::BeginReplacement(const std::string& fullName,
                                                bool mayWriteInPlace) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("BeginReplacement", name);
  RequireParentDirectory(name);
  // From here on the work is done on the name at the end of the links, so a replacement through a
  // link leaves the link standing and changes its target. The refusals about the target come
  // before any change to the disk.
  const std::string target = FollowedName(name);
  if (!directories_.contains(std::string(CanonicalParent(target))))
    Refuse(DosFailure::PathNotFound);
  if (const auto first = firstPlaces_.find(name);
      first != firstPlaces_.end() && !LeadsWhereItLed(first->second, PlaceOfName(name)))
    Refuse(DosFailure::AccessDenied);
  if (directories_.contains(target)) Refuse(DosFailure::AccessDenied);
  const auto existing = files_.find(target);
  const std::shared_ptr<File> replaced = existing == files_.end() ? nullptr : existing->second.Node;
  if (replaced && replaced->ReadOnly) Refuse(DosFailure::AccessDenied);
  DosReplacement started;
  // Moving a new file over one of several hard links would leave the other names with the old
  // bytes. Where the caller allows it, the shared node is written instead, and the missing scratch
  // name tells the later steps that nothing has to be moved.
  if (replaced && mayWriteInPlace && FactsOfFile(*replaced).Links > 1) {
    started.Handle = NewHandle(target, replaced, DosAccess::Write);
    started.Way = DosReplacementWay::InPlaceOtherNames;
    replacing_[started.Handle] = {name, target, std::nullopt};
    return started;
  }
  const std::string_view component = LastComponentOf(target);
  const std::string scratch = std::string(CanonicalParent(target)) +
                              std::string(component.substr(0, component.find('.'))) + ".$$$";
  if (directories_.contains(scratch)) Refuse(DosFailure::AccessDenied);
  if (const auto leftover = files_.find(scratch); leftover != files_.end()) {
    // The pointer keeps the leftover's node alive past the erase, so that its size can still be
    // given back once no name leads to it.
    const std::shared_ptr<File> file = leftover->second.Node;
    files_.erase(leftover);
    crashStates_.RemoveName(scratch);
    if (file) ReleaseIfUnnamed(*file);
    started.LeftoversRemoved.push_back(scratch);
  }
  started.Handle = NewHandle(scratch, AddNewFile(scratch), DosAccess::Write);
  replacing_[started.Handle] = {name, target, scratch};
  return started;
}

std::string FakeFileSystem::FinishReplacement(DosHandle handle) {
  const auto found = replacing_.find(handle);
  if (found == replacing_.end()) throw std::logic_error("no such replacement");
  // The record stays in replacing_ until the end, so after a planned failure or a refusal below
  // the caller can still finish again or abandon.
  const Replacing replacement = found->second;
  BeginOperation("FinishReplacement", replacement.Target);
  // The place is checked again because the name may have come to lead elsewhere since
  // BeginReplacement.
  if (const auto first = firstPlaces_.find(replacement.Name);
      first != firstPlaces_.end() &&
      !LeadsWhereItLed(first->second, PlaceOfName(replacement.Name)))
    Refuse(DosFailure::AccessDenied);
  if (replacement.Scratch) {
    const Entry moved = files_.at(*replacement.Scratch);
    // The old node is held before its entry is overwritten, as ReleaseIfUnnamed needs it
    // afterwards, when files_ no longer shows it under this name.
    std::shared_ptr<File> replaced;
    if (const auto old = files_.find(replacement.Target); old != files_.end())
      replaced = old->second.Node;
    files_.erase(*replacement.Scratch);
    files_[replacement.Target] = moved;
    crashStates_.RenameName(*replacement.Scratch, replacement.Target, moved.Node->Id);
    // The rename is durable on return, but the bytes are not committed here. A caller that skipped
    // Commit on the handle could find the new name with only part of its contents after a power
    // failure.
    crashStates_.CommitDirectory(std::string(CanonicalParent(replacement.Target)));
    if (replaced) ReleaseIfUnnamed(*replaced);
  }
  replacing_.erase(found);
  return {};
}

// An unknown or already finished handle is ignored, so this can be called during cleanup whatever
// happened before. It does not go through BeginOperation, so no planned failure can stop it.
void FakeFileSystem::AbandonReplacement(DosHandle handle) {
  const auto found = replacing_.find(handle);
  if (found == replacing_.end()) return;
  handles_.erase(handle);
  if (const std::optional<std::string>& scratch = found->second.Scratch) {
    if (const auto entry = files_.find(*scratch); entry != files_.end()) {
      const std::shared_ptr<File> file = entry->second.Node;
      files_.erase(entry);
      crashStates_.RemoveName(*scratch);
      if (file) ReleaseIfUnnamed(*file);
    }
  }
  // This erase comes last because scratch above refers into the record.
  replacing_.erase(found);
}

// Two names of one file are one directory entry for a rename, which then changes nothing (as a
// POSIX rename does); a symbolic link is an entry of its own, and is what moves or is replaced.
std::string FakeFileSystem::Rename(const std::string& fromFullName, const std::string& toFullName) {
  const std::string from = CanonicalDosName(fromFullName);
  const std::string to = CanonicalDosName(toFullName);
  BeginOperation("Rename", from + " to " + to);
  // A copy, not a reference: the entry is erased below before it is stored under its new name.
  const Entry moved = ExistingEntry(from);
  const std::shared_ptr<File> movedFile = Reached(moved);
  if (!movedFile) Refuse(DosFailure::FileNotFound);
  RequireParentDirectory(to);
  if (directories_.contains(to)) Refuse(DosFailure::AccessDenied);
  // Renaming a name to itself succeeds without change, but only after the source and the directory
  // have been checked.
  if (from == to) return {};
  if (const auto first = firstPlaces_.find(to);
      first != firstPlaces_.end() && !LeadsWhereItLed(first->second, PlaceOfName(to)))
    Refuse(DosFailure::AccessDenied);
  std::shared_ptr<File> replaced;
  if (const auto target = files_.find(to); target != files_.end()) {
    // Overwriting a link frees no file, so nothing is held for release then. The read-only check
    // still applies to the file that the link reaches.
    replaced = target->second.LinkTo ? nullptr : target->second.Node;
    const std::shared_ptr<File> reached = Reached(target->second);
    if (reached && reached->ReadOnly) Refuse(DosFailure::AccessDenied);
    if (replaced == movedFile && !moved.LinkTo) return {};
  }
  files_.erase(from);
  files_[to] = moved;
  // Unlike FinishReplacement, this leaves the directories uncommitted, so the caller must commit
  // them before the new name is sure to survive.
  crashStates_.RenameName(from, to, movedFile->Id);
  if (replaced) ReleaseIfUnnamed(*replaced);
  return {};
}

void FakeFileSystem::CommitDirectory(const std::string& directoryFullName) {
  const std::string directory = CanonicalDosName(directoryFullName);
  BeginOperation("CommitDirectory", directory);
  if (!directories_.contains(directory)) Refuse(DosFailure::PathNotFound);
  crashStates_.CommitDirectory(directory);
}

std::string FakeFileSystem::HostPathOfOpenFile(DosHandle handle) const {
  const auto it = handles_.find(handle);
  return it == handles_.end() ? std::string(kRoot) : it->second.Name;
}

bool FakeFileSystem::TakeLock(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("TakeLock", name);
  RequireParentDirectory(name);
  if (directories_.contains(name)) Refuse(DosFailure::AccessDenied);
  const auto existing = files_.find(name);
  const std::shared_ptr<File> file =
      existing == files_.end() ? AddNewFile(name) : ExistingFile(name);
  // A lock this program already holds also gives false, so taking it twice, even through another
  // name of the file, does not succeed.
  if (file->Lock != LockHolder::Nobody) return false;
  file->Lock = LockHolder::ThisProgram;
  return true;
}

bool FakeFileSystem::LockHeld(const std::string& fullName) {
  const std::string name = CanonicalDosName(fullName);
  BeginOperation("LockHeld", name);
  RequireParentDirectory(name);
  const auto existing = files_.find(name);
  const std::shared_ptr<File> file = existing == files_.end() ? nullptr : Reached(existing->second);
  // A missing file counts as not locked, while a missing directory is refused. The answer does not
  // tell this program's lock from another's.
  return file && file->Lock != LockHolder::Nobody;
}

void FakeFileSystem::HoldLockElsewhere(std::string_view fullName) {
  if (!Exists(fullName)) AddFile(fullName, "");
  const auto it = files_.find(CanonicalDosName(fullName));
  // A link to nothing counts as existing, so no file was added for it above, and it ends in the
  // exception below.
  const std::shared_ptr<File> file = Reached(it->second);
  if (!file) throw std::invalid_argument("no such file to lock");
  file->Lock = LockHolder::AnotherProgram;
}

std::uint64_t FakeFileSystem::BeginOperation(std::string_view operation, std::string_view subject) {
  // The observer runs before the number is taken and the line is logged, so OperationCount read
  // inside it is still that of the previous operation.
  if (observer_) observer_();
  const std::uint64_t number = ++operationCount_;
  log_.push_back(std::to_string(number) + " " + std::string(operation) + " " +
                 std::string(subject));
  for (const PlannedFailure& failure : failures_) {
    // The line is logged first because Refuse adds its outcome to the last one. A failed operation
    // keeps its number, so a retry gets the next and may fall outside the planned range.
    if (number >= failure.First && number <= failure.Last) Refuse(failure.Kind);
  }
  return number;
}

// Call this only after BeginOperation has logged the current operation, since the outcome is added
// to the last log line.
void FakeFileSystem::Refuse(DosFailure kind) {
  log_.back() += std::string(" -> ") + DosFailureName(kind);
  throw DosFault(kind);
}

FakeFileSystem::OpenFile& FakeFileSystem::HandleFor(DosHandle handle) {
  const auto it = handles_.find(handle);
  if (it == handles_.end()) {
    throw std::logic_error("DOS handle " + std::to_string(handle) + " is not open");
  }
  return it->second;
}

const FakeFileSystem::Entry& FakeFileSystem::ExistingEntry(const std::string& name) {
  // The order decides the error: a missing directory gives PathNotFound, a directory under that
  // name AccessDenied, and only then a missing entry FileNotFound.
  RequireParentDirectory(name);
  if (directories_.contains(name)) Refuse(DosFailure::AccessDenied);
  const auto it = files_.find(name);
  if (it == files_.end()) Refuse(DosFailure::FileNotFound);
  return it->second;
}

// Links to links are followed a few times over, as a host follows them; a loop reaches nothing.
std::shared_ptr<FakeFileSystem::File> FakeFileSystem::Reached(const Entry& entry) const {
  const Entry* at = &entry;
  for (int followed = 0; at->LinkTo; ++followed) {
    const auto target = files_.find(*at->LinkTo);
    if (followed == kMostLinksFollowed || target == files_.end()) return nullptr;
    at = &target->second;
  }
  return at->Node;
}

std::shared_ptr<FakeFileSystem::File> FakeFileSystem::ExistingFile(const std::string& name) {
  std::shared_ptr<File> file = Reached(ExistingEntry(name));
  if (!file) Refuse(DosFailure::FileNotFound);
  return file;
}

std::shared_ptr<FakeFileSystem::File> FakeFileSystem::AddNewFile(const std::string& name) {
  std::shared_ptr<File> file = NewFile("", false);
  // This overwrites whatever entry the name has, so callers first make sure that it is free.
  files_[name] = Entry{file, std::nullopt};
  crashStates_.AddName(name, file->Id);
  return file;
}

void FakeFileSystem::RequireParentDirectory(const std::string& name) {
  if (!directories_.contains(std::string(CanonicalParent(name)))) {
    Refuse(DosFailure::PathNotFound);
  }
}

std::shared_ptr<FakeFileSystem::File> FakeFileSystem::NewFile(std::string_view bytes,
                                                              bool readOnly) {
  // The values follow the order of File's fields. Ids are not reused, so the crash model cannot
  // confuse a new file with a removed one.
  return std::make_shared<File>(File{std::string(bytes), readOnly, nextFileId_++, ++clock_});
}

DosHandle FakeFileSystem::NewHandle(const std::string& name, std::shared_ptr<File> node,
                                    DosAccess access) {
  // Handle numbers only go up, so a closed handle is not mistaken for a newer one.
  const DosHandle handle = nextHandle_++;
  handles_.emplace(handle, OpenFile{name, std::move(node), access});
  return handle;
}

DosFileFacts FakeFileSystem::FactsOfFile(const File& file) const {
  DosFileFacts facts;
  facts.Identity = {kVolume, file.Id};
  facts.Size = file.Bytes.size();
  facts.LastWritten = file.LastWritten;
  // Links are counted by scanning the names rather than kept in the node, so they cannot drift
  // from files_. A removed file that is still open has 0.
  facts.Links = static_cast<std::uint32_t>(std::count_if(
      files_.begin(), files_.end(),
      [&](const auto& named) { return named.second.Node.get() == &file && !named.second.LinkTo; }));
  facts.ReadOnly = file.ReadOnly;
  return facts;
}

std::string FakeFileSystem::FollowedName(const std::string& name) const {
  std::string at = name;
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    const auto entry = files_.find(at);
    if (entry == files_.end() || !entry->second.LinkTo) break;
    at = *entry->second.LinkTo;
  }
  return at;
}

DosFilePlace FakeFileSystem::PlaceOfName(const std::string& name) const {
  const std::string target = FollowedName(name);
  const std::string folder(CanonicalParent(target));
  DosFilePlace place;
  const auto directory = directories_.find(folder);
  place.Folder = {kDirectoryVolume,
                  static_cast<std::uint64_t>(std::distance(directories_.begin(), directory))};
  place.Name = LastComponentOf(target);
  if (const auto entry = files_.find(target); entry != files_.end() && entry->second.Node) {
    const DosFileFacts facts = FactsOfFile(*entry->second.Node);
    place.File = facts.Identity;
    place.Links = facts.Links;
    place.ReadOnly = facts.ReadOnly;
  }
  const auto entry = files_.find(name);
  place.ThroughLink = entry != files_.end() && entry->second.LinkTo.has_value();
  place.Shown = target;
  return place;
}

std::size_t FakeFileSystem::FittingBytes(const File& file, std::uint64_t offset,
                                         std::size_t count) const {
  // The disk is memory: a file never grows beyond what a string of this processor holds.
  std::uint64_t limit = file.Bytes.max_size();
  // Free space extends the file from its present end. With 10 bytes in the file and 5 free the
  // limit is 15, so 8 bytes at offset 12 are cut to 3, and WriteAt then charges 5, the gap of 2
  // included.
  if (freeSpace_) limit = std::min<std::uint64_t>(limit, file.Bytes.size() + *freeSpace_);
  // Without this check limit - offset would wrap to a huge number for an offset past the limit.
  if (offset >= limit) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(count, limit - offset));
}

void FakeFileSystem::ReleaseIfUnnamed(const File& file) {
  // Call this after files_ has changed, or the name being dropped would still count and the space
  // would not come back.
  const bool named = std::any_of(files_.begin(), files_.end(), [&](const auto& entry) {
    return entry.second.Node.get() == &file;
  });
  if (!named && freeSpace_) *freeSpace_ += file.Bytes.size();
}

}  // namespace tolvarek
