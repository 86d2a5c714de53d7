/*
 * Models what a power failure could leave on a disk. Each file and each directory has a committed
 * state and a list of changes made since; committing folds the list into the state in order and
 * empties it. ForEachImage then pairs every set of names that could survive with every choice of
 * surviving bytes for the files those names reach. A file's changes survive as a prefix of their
 * order, perhaps with the last one torn, while a directory's survive in any subset.
 */
#include "doubles/crash_states.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dos_name.h"

namespace tolvarek {

namespace {

// Each pending change doubles a directory's states, so 16 give up to 65,536. The limit also keeps
// the 32-bit shift in NameStates in range.
constexpr std::size_t kMostPendingNameChanges = 16;

std::string DirectoryOf(const std::string& name) {
  return std::string(CanonicalParent(name));
}

// Sorts first because unique drops only neighbouring equals; the original order is lost.
template <typename T>
void KeepDistinct(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

void CrashStates::SetDurableBytes(FileId file, std::string_view bytes) {
  FileRecord& record = files_[file];
  record.Committed = bytes;
  record.Changes.clear();
}

void CrashStates::SetDurableName(const std::string& name, FileId file) {
  directories_[DirectoryOf(name)].Committed[name] = file;
}

void CrashStates::Write(FileId file, std::uint64_t offset, std::string_view bytes) {
  files_[file].Changes.push_back({offset, std::string(bytes), false});
}

void CrashStates::Cut(FileId file) {
  files_[file].Changes.push_back({0, {}, true});
}

void CrashStates::CommitFile(FileId file) {
  FileRecord& record = files_[file];
  for (const ByteChange& change : record.Changes) Apply(record.Committed, change);
  record.Changes.clear();
}

void CrashStates::AddName(const std::string& name, FileId file) {
  directories_[DirectoryOf(name)].Changes.push_back({NameChange::Kind::Add, name, {}, file});
}

void CrashStates::RemoveName(const std::string& name) {
  directories_[DirectoryOf(name)].Changes.push_back({NameChange::Kind::Remove, name, {}, 0});
}

// A rename between two directories is a name added to one and a name removed from the other,
// each safe only once its own directory is committed.
void CrashStates::RenameName(const std::string& from, const std::string& to, FileId file) {
  // Either half can survive alone: the file may then be found under both names, or under neither.
  if (DirectoryOf(from) != DirectoryOf(to)) {
    AddName(to, file);
    RemoveName(from);
    return;
  }
  directories_[DirectoryOf(from)].Changes.push_back({NameChange::Kind::Rename, from, to, file});
}

void CrashStates::CommitDirectory(const std::string& directory) {
  DirectoryRecord& record = directories_[directory];
  for (const NameChange& change : record.Changes) Apply(record.Committed, change);
  record.Changes.clear();
}

void CrashStates::Apply(Names& names, const NameChange& change) {
  switch (change.What) {
    case NameChange::Kind::Add:
      names[change.Name] = change.File;
      break;
    case NameChange::Kind::Remove:
      names.erase(change.Name);
      break;
    case NameChange::Kind::Rename: {
      const auto from = names.find(change.Name);
      if (from == names.end()) break;  // its creation is among the changes that were lost
      const FileId file = from->second;
      names.erase(from);
      names[change.NewName] = file;
      break;
    }
  }
}

void CrashStates::Apply(std::string& bytes, const ByteChange& change) {
  if (change.Cut) {
    bytes.clear();
    return;
  }
  const std::size_t offset = static_cast<std::size_t>(change.Offset);
  // A write beyond the end fills the gap with NULs: 2 bytes at offset 6 of a 2-byte file make it 8
  // bytes long, with 4 NULs between.
  if (offset + change.Bytes.size() > bytes.size()) bytes.resize(offset + change.Bytes.size());
  bytes.replace(offset, change.Bytes.size(), change.Bytes);
}

// With "ab" committed, then a cut and a write of "wxyz" at 0, the states are "ab", "", "wx" and
// "wxyz".
std::vector<std::string> CrashStates::ByteStates(const FileRecord& file) const {
  std::vector<std::string> states{file.Committed};
  std::string bytes = file.Committed;
  for (const ByteChange& change : file.Changes) {
    // A cut or a single byte has no halfway state. A longer write is torn at one point only, its
    // middle, rounded down.
    if (!change.Cut && change.Bytes.size() > 1) {
      std::string torn = bytes;
      Apply(torn, {change.Offset, change.Bytes.substr(0, change.Bytes.size() / 2), false});
      states.push_back(std::move(torn));
    }
    Apply(bytes, change);
    states.push_back(bytes);
  }
  KeepDistinct(states);
  return states;
}

std::vector<CrashStates::Names> CrashStates::NameStates() const {
  // One empty set of names to start from; with no set at all, the combining below would yield
  // nothing.
  std::vector<Names> states{Names{}};
  for (const auto& [directory, record] : directories_) {
    if (record.Changes.size() > kMostPendingNameChanges) {
      throw std::length_error("too many uncommitted changes in " + directory);
    }
    std::vector<Names> choices;
    // Bit i of kept says whether change i survived. The survivors are still applied in the order
    // they were made.
    for (std::uint32_t kept = 0; kept < (1u << record.Changes.size()); ++kept) {
      Names names = record.Committed;
      for (std::size_t i = 0; i < record.Changes.size(); ++i) {
        if ((kept >> i) & 1u) Apply(names, record.Changes[i]);
      }
      choices.push_back(std::move(names));
    }
    KeepDistinct(choices);
    std::vector<Names> combined;
    for (const Names& before : states) {
      for (const Names& choice : choices) {
        Names both = before;
        // A name is filed under its own parent directory, so the two maps share no key and insert
        // drops nothing.
        both.insert(choice.begin(), choice.end());
        combined.push_back(std::move(both));
      }
    }
    states = std::move(combined);
  }
  return states;
}

void CrashStates::ForEachImage(const std::function<void(const Image&)>& visit) const {
  std::map<FileId, std::vector<std::string>> byteStates;
  std::uint64_t images = 0;
  for (const Names& names : NameStates()) {
    // The files these names reach, each with the states of its bytes to choose from.
    std::vector<FileId> files;
    for (const auto& [name, file] : names) files.push_back(file);
    // Two names may lead to one file; listed once, it shows the same bytes under both.
    KeepDistinct(files);
    std::uint64_t combinations = 1;
    for (const FileId file : files) {
      // A file's byte states do not depend on the names, so they are worked out once and kept for
      // later sets of names.
      auto [states, isNew] = byteStates.try_emplace(file);
      if (isNew) {
        const auto record = files_.find(file);
        states->second =
            record == files_.end() ? std::vector<std::string>{""} : ByteStates(record->second);
      }
      combinations *= states->second.size();
    }
    images += combinations;
    // The total is checked before this set's images are visited, but those of earlier sets have
    // been visited by then.
    if (images > kMostImages) throw std::length_error("too many images of the disk to visit");

    std::map<FileId, std::size_t> chosen;
    for (const FileId file : files) chosen[file] = 0;
    for (std::uint64_t combination = 0; combination < combinations; ++combination) {
      Image image;
      for (const auto& [name, file] : names) image[name] = byteStates[file][chosen[file]];
      visit(image);
      // Counts like an odometer, the lowest file number turning fastest: files with 2 and 3 states
      // go through 0-0, 1-0, 0-1, 1-1, 0-2 and 1-2, all 6 combinations.
      for (auto& [file, choice] : chosen) {
        if (++choice < byteStates[file].size()) break;
        choice = 0;
      }
    }
  }
}

}  // namespace tolvarek
