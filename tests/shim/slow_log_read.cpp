// Preloaded into the program by the terminal tests, and never part of it: the scan of a caller
// log is slowed down so that a test types, suspends or resizes the window during it however
// slowly a loaded machine lets it. Each read of the first pass takes a moment, so that its screen
// shows for a few seconds. While the file scan.hold stands in the working directory, each read of
// the second pass takes half a second: between the reads the program goes on with its lines and
// draws what it has to, as on a slow disk; the read of the log's last block waits until the file
// goes, should the test still not be done. What the program reads is the same, only later.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kTimeACountingRead{25};
constexpr std::chrono::milliseconds kTimeAHeldRead{500};
constexpr std::chrono::milliseconds kHoldCheck{20};
constexpr const char* kHoldFile = "scan.hold";

// The program reads the log twice, the line count first, each pass from its first byte. Only the
// main thread reads files.
int passesBegun = 0;

bool IsCallerLog(int fd) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0) return false;
  return std::string_view(target.data(), static_cast<std::size_t>(length))
      .ends_with("/CALLERS.LOG");
}

bool ReachesTheEnd(int fd, std::uint64_t offset, std::size_t count) {
  struct stat facts {};
  return ::fstat(fd, &facts) == 0 && offset + count >= static_cast<std::uint64_t>(facts.st_size);
}

bool Held() {
  return ::access(kHoldFile, F_OK) == 0;
}

void SlowDown(int fd, std::uint64_t offset, std::size_t count) {
  if (!IsCallerLog(fd)) return;
  if (offset == 0) ++passesBegun;
  if (passesBegun < 2) {
    std::this_thread::sleep_for(kTimeACountingRead);
    return;
  }
  if (passesBegun != 2 || !Held()) return;
  std::this_thread::sleep_for(kTimeAHeldRead);
  if (!ReachesTheEnd(fd, offset, count)) return;
  while (Held()) std::this_thread::sleep_for(kHoldCheck);
}

template <typename Function>
Function* Underlying(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread(int fd, void* into, std::size_t count, off_t offset) {
  static auto* const underlying = Underlying<ssize_t(int, void*, std::size_t, off_t)>("pread");
  SlowDown(fd, static_cast<std::uint64_t>(offset), count);
  return underlying(fd, into, count, offset);
}

// The name a program built with 64-bit file offsets calls on a 32-bit host.
extern "C" ssize_t pread64(int fd, void* into, std::size_t count, off64_t offset) {
  static auto* const underlying = Underlying<ssize_t(int, void*, std::size_t, off64_t)>("pread64");
  SlowDown(fd, static_cast<std::uint64_t>(offset), count);
  return underlying(fd, into, count, offset);
}
