#pragma once

#include "platform/outside_files.h"

namespace tolvarek {

// The files outside drive C: through the host family's HostTree, rooted at each file's folder:
// the same calls, and so the same scratch files that an ending signal removes, the same links
// written through and the same modes and owners kept, as for the board's files.
class HostTreeOutsideFiles final : public OutsideFiles {
 public:
  std::string AbsolutePath(const std::string& hostPath) const override;
  std::optional<DosFileIdentity> IdentityOf(const std::string& hostPath) override;
  std::unique_ptr<OutsideReplacement> Replace(const std::string& hostPath) override;
};

}  // namespace tolvarek
