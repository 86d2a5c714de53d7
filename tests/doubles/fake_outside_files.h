#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos_failure.h"
#include "platform/outside_files.h"

namespace tolvarek {

// Files outside the board in memory, beside the in-memory disk: what each host path holds, and a
// step of the next replacement that fails, with a fault or (at Write) as a full disk.
class FakeOutsideFiles final : public OutsideFiles {
 public:
  enum class Step { Replace, Write, Commit, Finish };
  struct Failure {
    Step At = Step::Replace;
    std::optional<DosFault> Fault;  // none at Write: the disk is full
  };

  std::string AbsolutePath(const std::string& hostPath) const override { return hostPath; }
  std::optional<DosFilePlace> PlaceOf(const std::string&) override { return std::nullopt; }
  std::unique_ptr<OutsideReplacement> Replace(const std::string& hostPath) override;
  void RefuseUnlessReplaceable(const std::string& hostPath) override;

  std::map<std::string, std::string> Files;
  std::optional<Failure> FailAt;
  // Replacements begun and not yet finished or given up: their scratch files.
  int PendingScratchFiles = 0;
};

}  // namespace tolvarek
