/*
 * Replaces files in memory. Written bytes gather in the replacement and reach the Files map only
 * in Finish, so one given up earlier leaves the old contents. The replacement refers to its
 * FakeOutsideFiles, which must outlive it.
 */
#include "doubles/fake_outside_files.h"

#include <utility>

namespace tolvarek {

namespace {

using Step = FakeOutsideFiles::Step;

// Throws the fault planned for the step; whether the disk is to be full there.
bool Fails(const FakeOutsideFiles& files, Step step) {
  if (!files.FailAt || files.FailAt->At != step) return false;
  if (files.FailAt->Fault) throw *files.FailAt->Fault;
  return true;
}

class FakeReplacement final : public OutsideReplacement {
 public:
  FakeReplacement(FakeOutsideFiles& files, std::string path)
      : files_(files), path_(std::move(path)) {
    // Lowered in the destructor, so the count stays up after Finish until the replacement is
    // destroyed.
    ++files_.PendingScratchFiles;
  }
  ~FakeReplacement() override { --files_.PendingScratchFiles; }

  DosReplacementWay Way() const override { return DosReplacementWay::Replaced; }
  std::vector<std::string> LeftoversRemoved() const override { return {}; }
  std::size_t Write(std::span<const char> bytes) override {
    if (Fails(files_, Step::Write)) return bytes.size() / 2;
    written_.append(bytes.data(), bytes.size());
    return bytes.size();
  }
  std::string ShortWriteCause() const override { return "No space left on device"; }
  void Commit() override { Fails(files_, Step::Commit); }
  std::string Finish() override {
    // A planned fault leaves here before the map changes.
    Fails(files_, Step::Finish);
    files_.Files[path_] = written_;
    return {};
  }

 private:
  FakeOutsideFiles& files_;
  std::string path_;
  std::string written_;
};

}  // namespace

std::unique_ptr<OutsideReplacement> FakeOutsideFiles::Replace(const std::string& hostPath) {
  Fails(*this, Step::Replace);
  return std::make_unique<FakeReplacement>(*this, hostPath);
}

void FakeOutsideFiles::RefuseUnlessReplaceable(const std::string&) {
  // Shares the Replace step, so a fault planned there strikes this check too.
  Fails(*this, Step::Replace);
}

}  // namespace tolvarek
