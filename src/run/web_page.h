#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/outside_files.h"
#include "run/settings.h"

namespace tolvarek {

// The web page of the colour bulletin that --html asks for: a host path (the web folder most
// often lies outside the board), never one of the files of the board (Preflight), written last,
// only by a run that has done everything else.
class WebPage {
 public:
  WebPage(OutsideFiles& outside, std::string hostPath)
      : outside_(outside), hostPath_(std::move(hostPath)) {}

  const std::string& HostPath() const { return hostPath_; }

  // Writes the page of the colour bulletin's bytes as the run wrote them. The status the run
  // ends with: 0, or the number of the error that kept the page from being written, which the
  // messages tell.
  int Publish(std::string_view colourBulletin, const Settings& settings,
              std::vector<std::string>& messages);

 private:
  OutsideFiles& outside_;
  std::string hostPath_;
};

}  // namespace tolvarek
