/*
 * Serves growing files from strings in memory. An opened file keeps only its path and access and
 * works on the shared Files map, so it must not outlive its FakeGrowingFiles, and files opened on
 * one path see each other's changes. FailAt stays set, so a planned step fails each time until it
 * is cleared.
 */
#include "doubles/fake_growing_files.h"

#include <algorithm>
#include <utility>

namespace tolvarek {

namespace {

using Step = FakeGrowingFiles::Step;

// Throws the fault planned for the step; whether the disk is to be full there.
bool Fails(const FakeGrowingFiles& files, Step step) {
  if (!files.FailAt || files.FailAt->At != step) return false;
  if (files.FailAt->Fault) throw *files.FailAt->Fault;
  return true;
}

class FakeGrowingFile final : public GrowingFile {
 public:
  FakeGrowingFile(FakeGrowingFiles& files, std::string path, GrowingAccess access)
      : files_(files), path_(std::move(path)), access_(access) {}

  std::uint64_t Size() override { return Bytes().size(); }
  std::string First(std::size_t count) override {
    Fails(files_, Step::Read);
    return Bytes().substr(0, count);
  }
  std::string Last(std::size_t count) override {
    Fails(files_, Step::Read);
    // The min keeps the start from falling below zero: of 6 bytes, Last(2) starts at 4 and
    // Last(100) at 0.
    return Bytes().substr(Bytes().size() - std::min(count, Bytes().size()));
  }
  void CutTo(std::uint64_t length) override {
    RefuseUnlessAdding();
    Fails(files_, Step::CutTo);
    Bytes().resize(static_cast<std::size_t>(length));
  }
  std::size_t Append(std::string_view bytes) override {
    RefuseUnlessAdding();
    // A full disk takes half, rounded down: 2 of 5 bytes, which stay in Files but not in
    // Committed.
    if (Fails(files_, Step::Append)) {
      Bytes().append(bytes.substr(0, bytes.size() / 2));
      return bytes.size() / 2;
    }
    Bytes().append(bytes);
    files_.Committed[path_] = Bytes();
    return bytes.size();
  }
  std::string ShortWriteCause() const override { return "No space left on device"; }

 private:
  std::string& Bytes() { return files_.Files[path_]; }
  void RefuseUnlessAdding() const {
    if (access_ != GrowingAccess::Add) throw DosFault(DosFailure::AccessDenied, "opened to read");
  }

  FakeGrowingFiles& files_;
  std::string path_;
  GrowingAccess access_;
};

}  // namespace

std::unique_ptr<GrowingFile> FakeGrowingFiles::Open(const std::string& hostPath,
                                                    GrowingAccess access) {
  Fails(*this, Step::Open);
  // Adding creates a missing file and keeps an existing one's contents; reading a missing file
  // gives null.
  if (access == GrowingAccess::Add) Files.try_emplace(hostPath);
  if (!Files.contains(hostPath)) return nullptr;
  return std::make_unique<FakeGrowingFile>(*this, hostPath, access);
}

}  // namespace tolvarek
