#include "platform/host_tree_growing_files.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_failure.h"
#include "platform/host_replacement.h"
#include "platform/host_tree.h"
#include "platform/outside_target.h"

namespace tolvarek {

namespace {

// The file the path leads to, after its links (a link to nothing gets its target, when it is to
// be added to), through two handles: one to read its ends, one to cut and add to it.
class HostTreeGrowingFile final : public GrowingFile {
 public:
  HostTreeGrowingFile(const HostTarget& target, GrowingAccess access)
      : tree_(target.Folder), file_{target.Name} {
    if (target.Name.empty())
      throw DosFault(DosFailure::AccessDenied, tree_.CauseOf(HostRefusal::IsADirectory));
    const std::optional<DosFileFacts> facts = tree_.Examine(file_);
    if (facts) RefuseUnlessWritableFile(tree_, *facts);
    if (access == GrowingAccess::Add) {
      writer_ = facts ? tree_.Open(file_, DosAccess::Write)
                      : tree_.Create(file_, HostTree::Creation::New);
    } else if (!facts) {
      // Refused as its creation would be, and else left missing.
      if (!tree_.Examine({}))
        throw DosFault(DosFailure::PathNotFound, tree_.CauseOf(HostRefusal::MissingDirectory));
      return;
    }
    reader_ = tree_.Open(file_, DosAccess::Read);
  }

  // False for a missing file only to be read, which stays missing.
  bool Opened() const { return reader_.has_value(); }

  std::uint64_t Size() override { return tree_.FactsOf(*reader_).Size; }

  std::string First(std::size_t count) override { return Read(0, count); }

  std::string Last(std::size_t count) override {
    const std::uint64_t size = Size();
    const std::uint64_t from = size - std::min<std::uint64_t>(size, count);
    return Read(from, count);
  }

  void CutTo(std::uint64_t length) override { tree_.CutTo(Writer(), length); }

  std::size_t Append(std::string_view bytes) override {
    const std::size_t written = tree_.WriteAt(Writer(), Size(), bytes);
    if (written == bytes.size()) tree_.Commit(Writer());
    return written;
  }

  std::string ShortWriteCause() const override { return tree_.ShortWriteCause(Writer()); }

 private:
  std::string Read(std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(tree_.ReadAt(*reader_, offset, bytes));
    return bytes;
  }

  DosHandle Writer() const {
    if (!writer_) throw DosFault(DosFailure::AccessDenied, "opened only to be read");
    return *writer_;
  }

  // Its destruction closes both handles.
  HostTree tree_;
  HostPath file_;
  std::optional<DosHandle> writer_;
  std::optional<DosHandle> reader_;
};

}  // namespace

std::string HostTreeGrowingFiles::AbsolutePath(const std::string& hostPath) const {
  return AbsoluteHostPath(hostPath);
}

std::unique_ptr<GrowingFile> HostTreeGrowingFiles::Open(const std::string& hostPath,
                                                        GrowingAccess access) {
  auto file = std::make_unique<HostTreeGrowingFile>(LeadsTo(hostPath), access);
  if (!file->Opened()) return nullptr;
  return file;
}

}  // namespace tolvarek
