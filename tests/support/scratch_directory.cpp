/*
 * Makes a directory under a random hexadecimal name, trying up to 100 names.
 */
#include "support/scratch_directory.h"

#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tolvarek {

std::filesystem::path MakeScratchDirectory(std::string_view prefix,
                                           const std::filesystem::path& folder) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << prefix << '-' << std::hex << random();
    const std::filesystem::path path = folder / name.str();
    // False means that the directory already exists, so one made by another test is never shared.
    // Other failures throw at once.
    if (std::filesystem::create_directory(path)) return path;
  }
  throw std::runtime_error("no scratch directory could be made");
}

}  // namespace tolvarek
