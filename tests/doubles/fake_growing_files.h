#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos_failure.h"
#include "platform/growing_files.h"

namespace tolvarek {

// Growing files in memory: what each host path holds, what of it was last committed, and a step
// that fails, with a fault or (at Append) as a full disk that takes half the bytes.
class FakeGrowingFiles final : public GrowingFiles {
 public:
  enum class Step { Open, Read, CutTo, Append };
  struct Failure {
    Step At = Step::Open;
    std::optional<DosFault> Fault;  // none at Append: the disk is full
  };

  std::string AbsolutePath(const std::string& hostPath) const override { return hostPath; }
  std::unique_ptr<GrowingFile> Open(const std::string& hostPath, GrowingAccess access) override;

  std::map<std::string, std::string> Files;
  std::map<std::string, std::string> Committed;
  std::optional<Failure> FailAt;
};

}  // namespace tolvarek
