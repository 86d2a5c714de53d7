#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outside_files.h"
#include "run/settings.h"
#include "textio/file_table.h"

namespace tolvarek {

// The web page of the colour bulletin that --html asks for: a host path (the web folder most
// often lies outside the board), never one of the files of the board, written last, only by a run
// that has done everything else.
class WebPage {
 public:
  WebPage(OutsideFiles& outside, std::string hostPath)
      : outside_(outside), hostPath_(std::move(hostPath)) {}

  // Ends the run with status 2, as a bad command line, when the page is a file of the board that
  // the run reads or writes, under any name or, where neither is there yet, at the same path: the
  // settings and the date file, checked before anything is read; the caller log, the archive and
  // the bulletins, which the settings name, checked as soon as they are read.
  void RefuseFilesBeforeTheSettings(FileTable& files, std::vector<std::string>& messages);
  void RefuseFilesOfTheSettings(FileTable& files, const Settings& settings,
                                std::vector<std::string>& messages);

  // Writes the page of the colour bulletin's bytes as the run wrote them. The status the run
  // ends with: 0, or the number of the error that kept the page from being written, which the
  // messages tell.
  int Publish(std::string_view colourBulletin, const Settings& settings,
              std::vector<std::string>& messages);

 private:
  void RefuseBoardFiles(FileTable& files, std::span<const std::string> names,
                        std::vector<std::string>& messages);

  OutsideFiles& outside_;
  std::string hostPath_;
};

}  // namespace tolvarek
