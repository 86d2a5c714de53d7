#pragma once

#include <filesystem>
#include <string_view>

namespace tolvarek {

// A new directory of the test's own in `folder` (the system's directory for temporary files
// unless told), named after `prefix` ("tolvarek-board-3f9a0c1d").
std::filesystem::path MakeScratchDirectory(
    std::string_view prefix,
    const std::filesystem::path& folder = std::filesystem::temp_directory_path());

}  // namespace tolvarek
