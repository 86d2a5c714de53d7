// Preloaded into the program by the terminal tests, and never part of it: every read of a caller
// log takes a quarter of a second, so that the scan of a log of a few blocks lasts seconds, long
// enough to type, suspend and resize the window during it, and the progress bar moves on between
// the blocks. What the program reads is the same, only later.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kTimeARead{250};

bool IsCallerLog(int fd) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0) return false;
  return std::string_view(target.data(), static_cast<std::size_t>(length))
      .ends_with("/CALLERS.LOG");
}

void SlowDown(int fd) {
  if (IsCallerLog(fd)) std::this_thread::sleep_for(kTimeARead);
}

template <typename Function>
Function* Underlying(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t pread(int fd, void* into, std::size_t count, off_t offset) {
  static auto* const underlying = Underlying<ssize_t(int, void*, std::size_t, off_t)>("pread");
  SlowDown(fd);
  return underlying(fd, into, count, offset);
}

// The name a program built with 64-bit file offsets calls on a 32-bit host.
extern "C" ssize_t pread64(int fd, void* into, std::size_t count, off64_t offset) {
  static auto* const underlying = Underlying<ssize_t(int, void*, std::size_t, off64_t)>("pread64");
  SlowDown(fd);
  return underlying(fd, into, count, offset);
}
