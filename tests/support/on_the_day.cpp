/*
 * Clears /dev/shm of faketime entries whose process number has no directory under /proc, then
 * returns the two words that a caller puts before its own command.
 */
#include "support/on_the_day.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tolvarek {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kLeftOverPrefixes = {"sem.faketime_sem_",
                                                               "faketime_shm_"};

// The process a leftover of faketime was made by, by its name, or nothing for another file.
std::string MakerOf(const std::string& name) {
  for (const std::string_view prefix : kLeftOverPrefixes) {
    if (!name.starts_with(prefix)) continue;
    const std::string pid = name.substr(prefix.size());
    // The number must be digits to the end of the name: faketime_shm_412 gives "412", while
    // faketime_shm_ and faketime_shm_4x give nothing and so stay where they are.
    if (!pid.empty() && std::ranges::all_of(pid, [](char c) { return c >= '0' && c <= '9'; }))
      return pid;
  }
  return {};
}

void RemoveLeftoversOfGoneFaketimes() {
  std::error_code error;
  std::vector<fs::path> gone;
  for (const fs::directory_entry& entry : fs::directory_iterator("/dev/shm", error)) {
    const std::string maker = MakerOf(entry.path().filename().string());
    if (!maker.empty() && !fs::exists("/proc/" + maker, error)) gone.push_back(entry.path());
  }
  // Removal waits until the walk is over, so the directory does not change under its iterator. A
  // leftover that has vanished meanwhile raises nothing.
  for (const fs::path& leftover : gone) fs::remove(leftover, error);
}

}  // namespace

std::vector<std::string> OnTheDay(const std::string& day) {
  RemoveLeftoversOfGoneFaketimes();
  return {"faketime", day};
}

}  // namespace tolvarek
