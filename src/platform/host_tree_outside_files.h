#pragma once

#include "platform/outside_files.h"

namespace tolvarek {

// The files outside drive C: through the host family's HostTree, rooted at each file's folder, and
// replaced by the same HostReplacement as the board's files: the same scratch files that an ending
// signal removes, the same links kept and the same modes and owners given.
class HostTreeOutsideFiles final : public OutsideFiles {
 public:
  std::string AbsolutePath(const std::string& hostPath) const override;
  std::optional<DosFilePlace> PlaceOf(const std::string& hostPath) override;
  std::unique_ptr<OutsideReplacement> Replace(const std::string& hostPath) override;
  void RefuseUnlessReplaceable(const std::string& hostPath) override;
};

}  // namespace tolvarek
