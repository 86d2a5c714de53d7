/*
 * Replaces a file outside drive C: as a whole: a host path is resolved to the folder and name it
 * leads to, that place is recorded, and the bytes go through a HostReplacement. A caller writes,
 * commits, then finishes, and finishing resolves the path again to check that it still leads to
 * the recorded place. Questions about a place are put to a short-lived HostTree rooted at the
 * target's folder.
 */
#include "platform/host_tree_outside_files.h"

#include <string_view>
#include <utility>

#include "platform/dos_failure.h"
#include "platform/host_replacement.h"
#include "platform/host_tree.h"
#include "platform/outside_target.h"

namespace tolvarek {

namespace {

// A missing folder throws, but a missing file does not: the place is then returned with File
// unset.
DosFilePlace PlaceOfTarget(const HostTarget& target, bool throughLink) {
  HostTree there(target.Folder);
  DosFilePlace place;
  const std::optional<DosFileFacts> folder = there.Examine({});
  if (!folder)
    throw DosFault(DosFailure::PathNotFound, there.CauseOf(HostRefusal::MissingDirectory));
  place.Folder = folder->Identity;
  place.Name = target.Name;
  place.ThroughLink = throughLink;
  place.FolderTakesNewFiles = there.TakesNewEntries({});
  // An empty name means the path leads to the folder itself, so the tree's root is examined.
  const HostPath file = target.Name.empty() ? HostPath{} : HostPath{target.Name};
  place.Shown = there.Shown(file);
  const std::optional<DosFileFacts> facts = there.Examine(file);
  // Facts may exist for a name that leads to no file, so these two kinds leave File unset as well.
  if (facts && facts->Kind != DosEntryKind::Nothing && facts->Kind != DosEntryKind::LinkLoop) {
    place.File = facts->Identity;
    place.Links = facts->Links;
    place.ReadOnly = facts->ReadOnly;
  }
  return place;
}

// Asks about the path as written, because the target from LeadsTo has its links already followed.
bool IsLink(const std::string& hostPath) {
  const HostTarget written = AsWritten(hostPath);
  if (written.Name.empty()) return false;
  const std::optional<DosFileFacts> facts = HostTree(written.Folder).Examine({written.Name});
  return facts && facts->ThroughLink;
}

class HostTreeOutsideReplacement final : public OutsideReplacement {
 public:
  explicit HostTreeOutsideReplacement(const std::string& hostPath)
      : hostPath_(hostPath),
        target_(LeadsTo(hostPath)),
        place_(PlaceOfTarget(target_, false)),
        replacement_(target_, {ScratchNaming::Hidden, true}) {}

  DosReplacementWay Way() const override { return replacement_.Way(); }
  std::vector<std::string> LeftoversRemoved() const override {
    return replacement_.LeftoversRemoved();
  }

  // Written in place, the file loses its old bytes first.
  std::size_t Write(std::span<const char> bytes) override {
    // Writes of 4 and then 6 bytes land at offsets 0 and 4, so only the first truncates.
    if (offset_ == 0 && replacement_.Way() != DosReplacementWay::Replaced) replacement_.Truncate();
    const std::size_t written = replacement_.WriteAt(offset_, bytes);
    offset_ += written;
    return written;
  }

  std::string ShortWriteCause() const override { return replacement_.ShortWriteCause(); }

  // Closes the file too, so all writes must come before it.
  void Commit() override {
    replacement_.Commit();
    replacement_.Close();
  }

  std::string Finish() override {
    if (!LeadsWhereItLed(place_, PlaceOfTarget(LeadsTo(hostPath_), false)))
      throw DosFault(DosFailure::AccessDenied,
                     "the path no longer leads to " + place_.Shown +
                         ", as it did when the page was begun (it was changed meanwhile)");
    replacement_.Finish();
    return replacement_.NotKept();
  }

 private:
  std::string hostPath_;
  // Declared before place_ and replacement_, which are both initialised from it.
  HostTarget target_;
  DosFilePlace place_;
  HostReplacement replacement_;
  std::uint64_t offset_ = 0;
};

}  // namespace

std::string HostTreeOutsideFiles::AbsolutePath(const std::string& hostPath) const {
  return AbsoluteHostPath(hostPath);
}

std::optional<DosFilePlace> HostTreeOutsideFiles::PlaceOf(const std::string& hostPath) {
  try {
    // A missing file in an existing folder still has a place; a missing folder ends in the catch
    // below.
    return PlaceOfTarget(LeadsTo(hostPath), IsLink(hostPath));
  } catch (const DosFault&) {
    return std::nullopt;
  }
}

std::unique_ptr<OutsideReplacement> HostTreeOutsideFiles::Replace(const std::string& hostPath) {
  return std::make_unique<HostTreeOutsideReplacement>(hostPath);
}

void HostTreeOutsideFiles::RefuseUnlessReplaceable(const std::string& hostPath) {
  RefuseUnlessReplaceableTarget(LeadsTo(hostPath));
}

}  // namespace tolvarek
