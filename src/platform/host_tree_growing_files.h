#pragma once

#include "platform/growing_files.h"

namespace tolvarek {

// The growing files outside drive C: through the host family's HostTree, rooted at each file's
// folder: the same calls, refusals and links written through as for the board's files.
class HostTreeGrowingFiles final : public GrowingFiles {
 public:
  std::string AbsolutePath(const std::string& hostPath) const override;
  std::unique_ptr<GrowingFile> Open(const std::string& hostPath, GrowingAccess access) override;
};

}  // namespace tolvarek
