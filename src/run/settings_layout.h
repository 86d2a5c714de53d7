#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textio/file_table.h"

namespace tolvarek {

// tolvarek.def as the field rules read it, for telling its mistakes apart: every value as a text
// field (the whole file, not only the five a run reads), and its first line.
struct SettingsLayout {
  std::vector<std::string> Values;
  std::string FirstLine;
};

// Nothing when there is no tolvarek.def; a failure to read it is raised as the reads raise it.
std::optional<SettingsLayout> ReadSettingsLayout(FileTable& files);

}  // namespace tolvarek
