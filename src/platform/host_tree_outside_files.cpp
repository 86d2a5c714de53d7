#include "platform/host_tree_outside_files.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/dos_failure.h"
#include "platform/host_tree.h"

namespace tolvarek {

namespace {

// The scratch file of a page is hidden beside it, as .NAME.tolvarek.
constexpr std::string_view kScratchBefore = ".";
constexpr std::string_view kScratchAfter = ".tolvarek";

std::filesystem::path PathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A host path as the folder that holds it, from the root of the host, and its name there (empty
// for a path that ends in a separator).
struct Place {
  std::string Folder;
  std::string Name;
};

Place PlaceOf(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(PathOfUtf8(hostPath), error);
  if (error) path = PathOfUtf8(hostPath);
  path = path.lexically_normal();
  const std::filesystem::path folder = path.parent_path();
  return {folder.empty() ? std::string(".") : Utf8OfPath(folder), Utf8OfPath(path.filename())};
}

class HostTreeReplacement final : public OutsideReplacement {
 public:
  explicit HostTreeReplacement(const Place& place) : tree_(place.Folder), file_{place.Name} {
    if (place.Name.empty()) Refuse(HostRefusal::IsADirectory);
    const std::optional<DosFileFacts> facts = tree_.Examine(file_);
    if (facts) RefuseUnlessWritableFile(*facts);
    if (facts && (facts->ThroughLink || facts->Links > 1)) {
      OpenInPlace(*facts);
      return;
    }
    scratch_ = HostPath{std::string(kScratchBefore) + place.Name + std::string(kScratchAfter)};
    ClearScratch();
    handle_ = tree_.Create(*scratch_, HostTree::Creation::Scratch);
    open_ = true;
    replacing_ = facts.has_value();
  }

  // Nothing more can be done on the way out: a scratch file that cannot be removed now is
  // removed by the next run.
  ~HostTreeReplacement() override {
    try {
      if (open_) tree_.Close(handle_);
    } catch (const DosFault&) {
    }
    try {
      if (scratch_ && !finished_) tree_.RemoveName(*scratch_);
    } catch (const DosFault&) {
    }
  }

  bool ClearedLeftover() const override { return clearedLeftover_; }

  std::size_t Write(std::span<const char> bytes) override {
    const std::size_t written = tree_.WriteAt(handle_, offset_, bytes);
    offset_ += written;
    return written;
  }

  std::string ShortWriteCause() const override { return tree_.ShortWriteCause(handle_); }

  void Commit() override {
    tree_.Commit(handle_);
    open_ = false;
    tree_.Close(handle_);
  }

  std::string Finish() override {
    if (!scratch_) return {};
    std::string notKept = tree_.Rename(*scratch_, file_, replacing_);
    finished_ = true;
    tree_.CommitDirectory({});
    return notKept;
  }

 private:
  [[noreturn]] void Refuse(HostRefusal refusal) const {
    throw DosFault(DosFailure::AccessDenied, tree_.CauseOf(refusal));
  }

  void RefuseUnlessWritableFile(const DosFileFacts& facts) const {
    if (facts.Kind == DosEntryKind::Directory) Refuse(HostRefusal::IsADirectory);
    if (facts.Kind == DosEntryKind::NotAFile)
      throw DosFault(DosFailure::AccessDenied, "not a regular file");
    if (facts.ReadOnly) Refuse(HostRefusal::ReadOnly);
  }

  // Through a link the file itself is written, so that the link still reaches it; a link to
  // nothing gets its target.
  void OpenInPlace(const DosFileFacts& facts) {
    handle_ = facts.Kind == DosEntryKind::Nothing
                  ? tree_.Create(file_, HostTree::Creation::ThroughLink)
                  : tree_.Open(file_, DosAccess::Write);
    open_ = true;
    tree_.Truncate(handle_);
  }

  // Whatever stands at the scratch name is removed as a name, never followed; a folder there is
  // refused.
  void ClearScratch() {
    const std::optional<DosFileFacts> facts = tree_.Examine(*scratch_);
    if (!facts) return;
    if (!facts->ThroughLink && facts->Kind == DosEntryKind::Directory)
      Refuse(HostRefusal::IsADirectory);
    tree_.RemoveName(*scratch_);
    clearedLeftover_ = true;
  }

  HostTree tree_;
  HostPath file_;
  std::optional<HostPath> scratch_;
  DosHandle handle_ = 0;
  bool open_ = false;
  bool replacing_ = false;
  bool finished_ = false;
  bool clearedLeftover_ = false;
  std::uint64_t offset_ = 0;
};

}  // namespace

std::string HostTreeOutsideFiles::AbsolutePath(const std::string& hostPath) const {
  const Place place = PlaceOf(hostPath);
  return HostTree(place.Folder).Shown({place.Name});
}

std::optional<DosFileIdentity> HostTreeOutsideFiles::IdentityOf(const std::string& hostPath) {
  const Place place = PlaceOf(hostPath);
  if (place.Name.empty()) return std::nullopt;
  try {
    const std::optional<DosFileFacts> facts = HostTree(place.Folder).Examine({place.Name});
    if (!facts || facts->Kind == DosEntryKind::Nothing) return std::nullopt;
    return facts->Identity;
  } catch (const DosFault&) {
    return std::nullopt;
  }
}

std::unique_ptr<OutsideReplacement> HostTreeOutsideFiles::Replace(const std::string& hostPath) {
  return std::make_unique<HostTreeReplacement>(PlaceOf(hostPath));
}

}  // namespace tolvarek
