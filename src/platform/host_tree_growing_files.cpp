#include "platform/host_tree_growing_files.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/host_tree.h"
#include "platform/outside_place.h"

namespace tolvarek {

namespace {

// Two handles of the file: one to read its ends, one to cut and add to it.
class HostTreeGrowingFile final : public GrowingFile {
 public:
  explicit HostTreeGrowingFile(const OutsidePlace& place) : tree_(place.Folder), file_{place.Name} {
    const std::optional<DosFileFacts> facts = tree_.Examine(file_);
    RefuseUnwritable(tree_, place, facts);
    if (!facts) {
      writer_ = tree_.Create(file_, HostTree::Creation::New);
    } else if (facts->Kind == DosEntryKind::Nothing) {
      writer_ = tree_.Create(file_, HostTree::Creation::ThroughLink);
    } else {
      writer_ = tree_.Open(file_, DosAccess::Write);
    }
    reader_ = tree_.Open(file_, DosAccess::Read);
  }

  std::uint64_t Size() override { return tree_.FactsOf(reader_).Size; }

  std::string First(std::size_t count) override { return Read(0, count); }

  std::string Last(std::size_t count) override {
    const std::uint64_t size = Size();
    const std::uint64_t from = size - std::min<std::uint64_t>(size, count);
    return Read(from, count);
  }

  void CutTo(std::uint64_t length) override { tree_.CutTo(writer_, length); }

  std::size_t Append(std::string_view bytes) override {
    const std::size_t written = tree_.WriteAt(writer_, Size(), bytes);
    if (written == bytes.size()) tree_.Commit(writer_);
    return written;
  }

  std::string ShortWriteCause() const override { return tree_.ShortWriteCause(writer_); }

 private:
  std::string Read(std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(tree_.ReadAt(reader_, offset, bytes));
    return bytes;
  }

  // Its destruction closes both handles.
  HostTree tree_;
  HostPath file_;
  DosHandle writer_ = 0;
  DosHandle reader_ = 0;
};

}  // namespace

std::string HostTreeGrowingFiles::AbsolutePath(const std::string& hostPath) const {
  const OutsidePlace place = OutsidePlaceOf(hostPath);
  return HostTree(place.Folder).Shown({place.Name});
}

std::unique_ptr<GrowingFile> HostTreeGrowingFiles::Open(const std::string& hostPath) {
  return std::make_unique<HostTreeGrowingFile>(OutsidePlaceOf(hostPath));
}

}  // namespace tolvarek
