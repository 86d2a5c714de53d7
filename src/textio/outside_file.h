#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/outside_files.h"

namespace tolvarek {

// Replaces a file outside the board (the web page) with these bytes, the safe way
// (OutsideFiles::Replace). A refusal is raised as the error number the same refusal gives for a
// file of the board (76 for a missing folder, 61 for a full disk, 70 for a write-protected one,
// ...), told with the file's host path; the old file is then as it was and no scratch file is
// left. What the sysop should know besides (a leftover removed, an owner not kept) goes to the
// messages.
void ReplaceOutsideFile(OutsideFiles& files, const std::string& hostPath, std::string_view bytes,
                        std::vector<std::string>& messages);

// Raises, as ReplaceOutsideFile would, what would refuse the replacement at its start; makes and
// changes nothing.
void CheckOutsideFile(OutsideFiles& files, const std::string& hostPath);

}  // namespace tolvarek
