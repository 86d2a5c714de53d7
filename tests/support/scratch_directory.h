#pragma once

#include <filesystem>
#include <string_view>

namespace tolvarek {

// A new directory of the test's own in the system's directory for temporary files, named after
// `prefix` ("tolvarek-board-3f9a0c1d").
std::filesystem::path MakeScratchDirectory(std::string_view prefix);

}  // namespace tolvarek
