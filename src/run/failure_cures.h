#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host_terms.h"
#include "run/settings.h"
#include "textio/error_number.h"
#include "textio/file_table.h"

namespace tolvarek {

// What mends the failure that ends a run, where its cause is known, in lines for the sysop after
// the failure's own: a board folder without its settings or its date file, settings that lack a
// value or whose values an unquoted comma has shifted, a path of the settings that cannot lead
// where the sysop meant (see PathMistake). Only a file or path not found and a bad file name have
// such causes; the console is not told.
class FailureCures {
 public:
  FailureCures(FileTable& files, const HostTerms& terms) : files_(files), terms_(terms) {}

  // The settings as the run read them, before it changed any.
  void SettingsRead(const Settings& settings) { settings_ = settings; }
  std::vector<std::string> For(const ErrorCondition& failure);

 private:
  std::vector<std::string> ForTheSettings();

  FileTable& files_;
  const HostTerms& terms_;
  std::optional<Settings> settings_;
};

}  // namespace tolvarek
