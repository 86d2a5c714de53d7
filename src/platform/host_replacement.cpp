#include "platform/host_replacement.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "platform/host_name.h"

namespace tolvarek {

namespace {

constexpr std::string_view kBoardScratchExtension = ".$$$";
constexpr std::string_view kHiddenScratchBefore = ".";
constexpr std::string_view kHiddenScratchAfter = ".tolvarek";

[[noreturn]] void Refuse(const HostTree& tree, HostRefusal refusal) {
  throw DosFault(DosFailure::AccessDenied, tree.CauseOf(refusal));
}

}  // namespace

std::optional<std::string> BoardScratchName(std::string_view hostName) {
  const std::optional<std::string> dosName = DosNameOfHostName(hostName);
  if (!dosName) return std::nullopt;
  return Cp437ToUtf8(dosName->substr(0, dosName->find('.'))) + std::string(kBoardScratchExtension);
}

std::string HiddenScratchName(std::string_view hostName) {
  return std::string(kHiddenScratchBefore) + std::string(hostName) +
         std::string(kHiddenScratchAfter);
}

void RefuseUnlessWritableFile(const HostTree& tree, const DosFileFacts& facts) {
  if (facts.Kind == DosEntryKind::Directory) Refuse(tree, HostRefusal::IsADirectory);
  if (facts.Kind != DosEntryKind::NormalFile)
    throw DosFault(DosFailure::AccessDenied, "not a regular file");
  if (facts.ReadOnly) Refuse(tree, HostRefusal::ReadOnly);
}

namespace {

// What stands at the target's name, a file the replacement may write; nothing when nothing does.
std::optional<DosFileFacts> ReplaceableFacts(HostTree& tree, const HostTarget& target) {
  if (target.Name.empty()) Refuse(tree, HostRefusal::IsADirectory);
  std::optional<DosFileFacts> facts = tree.Examine({target.Name});
  if (!facts || facts->Kind == DosEntryKind::Nothing) return std::nullopt;
  RefuseUnlessWritableFile(tree, *facts);
  return facts;
}

}  // namespace

void RefuseUnlessReplaceableTarget(const HostTarget& target) {
  HostTree tree(target.Folder);
  if (!tree.Examine({}))
    throw DosFault(DosFailure::PathNotFound, tree.CauseOf(HostRefusal::MissingDirectory));
  ReplaceableFacts(tree, target);
}

HostReplacement::HostReplacement(const HostTarget& target, const Rules& rules)
    : tree_(target.Folder), file_{target.Name} {
  const std::optional<DosFileFacts> facts = ReplaceableFacts(tree_, target);
  replacing_ = facts.has_value();
  if (replacing_ && facts->Links > 1 && rules.MayWriteInPlace) {
    OpenInPlace(DosReplacementWay::InPlaceOtherNames);
    return;
  }
  const std::optional<std::string> boardName =
      rules.Naming == ScratchNaming::Board ? BoardScratchName(target.Name) : std::nullopt;
  const std::string scratch = boardName ? *boardName : HiddenScratchName(target.Name);
  RemoveLeftovers(scratch, boardName ? ScratchNaming::Board : ScratchNaming::Hidden);
  try {
    HostTree::ScratchFile created =
        tree_.CreateScratch({scratch}, replacing_ ? std::optional(file_) : std::nullopt);
    handle_ = created.Handle;
    notKept_ = std::move(created.NotKept);
  } catch (const DosFault& fault) {
    // A folder that takes no new file still lets a file of it be written where it stands.
    if (fault.Kind() != DosFailure::AccessDenied || !rules.MayWriteInPlace || !replacing_) throw;
    OpenInPlace(DosReplacementWay::InPlaceFolderRefuses);
    return;
  }
  scratch_ = HostPath{scratch};
  open_ = true;
}

// Nothing more can be done on the way out: a scratch file that cannot be removed now is removed
// by the next run.
HostReplacement::~HostReplacement() {
  try {
    if (open_) tree_.Close(handle_);
  } catch (const DosFault&) {
  }
  try {
    if (scratch_ && !finished_) tree_.RemoveName(*scratch_);
  } catch (const DosFault&) {
  }
}

std::string HostReplacement::ShownWritten() const {
  return tree_.Shown(scratch_ ? *scratch_ : file_);
}

std::size_t HostReplacement::WriteAt(std::uint64_t offset, std::span<const char> bytes) {
  return tree_.WriteAt(handle_, offset, bytes);
}

void HostReplacement::Truncate() {
  tree_.Truncate(handle_);
}

// A file made for the first time is its owner's alone until it is whole: only then does it get
// the mode every new file gets.
void HostReplacement::Commit() {
  if (scratch_ && !replacing_) notKept_ = tree_.GiveNewFileMode(handle_);
  tree_.Commit(handle_);
}

DosFileFacts HostReplacement::Facts() {
  return tree_.FactsOf(handle_);
}

void HostReplacement::Close() {
  open_ = false;
  tree_.Close(handle_);
}

std::string HostReplacement::ShortWriteCause() const {
  return tree_.ShortWriteCause(handle_);
}

void HostReplacement::Finish() {
  if (!scratch_) return;
  tree_.Rename(*scratch_, file_, replacing_ ? Replaced::KeepingOwnAttributes : Replaced::Nothing);
  finished_ = true;
  tree_.CommitDirectory({});
}

// Every entry that holds the scratch name goes, in whatever case of its letters the board's name
// was left (DOS would take any of them for it); an entry is removed as a name, never followed.
void HostReplacement::RemoveLeftovers(const std::string& scratch, ScratchNaming naming) {
  std::vector<std::string> found;
  if (naming == ScratchNaming::Hidden) {
    if (tree_.Examine({scratch})) found.push_back(scratch);
  } else {
    const std::optional<std::string> wanted = DosNameOfHostName(scratch);
    for (const std::string& name : tree_.List({})) {
      if (DosNameOfHostName(name) == wanted) found.push_back(name);
    }
  }
  for (const std::string& name : found) {
    const std::optional<DosFileFacts> facts = tree_.Examine({name});
    if (facts && !facts->ThroughLink && facts->Kind == DosEntryKind::Directory)
      Refuse(tree_, HostRefusal::IsADirectory);
    tree_.RemoveName({name});
    leftoversRemoved_.push_back(tree_.Shown({name}));
  }
}

void HostReplacement::OpenInPlace(DosReplacementWay way) {
  handle_ = tree_.Open(file_, DosAccess::Write);
  open_ = true;
  way_ = way;
}

}  // namespace tolvarek
