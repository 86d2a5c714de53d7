#include "platform/win32/pending_scratch.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/wide_text.h"

namespace tolvarek {

namespace {

// The longest path the UTF-16 functions take, with its terminating NUL.
constexpr std::size_t kLongestPath = 32768;

// The handler runs beside the program's flow: the flag is cleared before the buffer changes and
// set, with release, once it holds the whole path.
wchar_t pendingPath[kLongestPath];
std::atomic<bool> pathHeld{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

// A path too long for Windows is not remembered: there is nothing to remove.
void RememberPendingScratch(const std::string& hostPath) {
  pathHeld.store(false);
  const std::wstring wide = WideOfUtf8(hostPath);
  if (wide.size() >= kLongestPath) return;
  wide.copy(pendingPath, wide.size());
  pendingPath[wide.size()] = L'\0';
  pathHeld.store(true, std::memory_order_release);
}

void ForgetPendingScratch() {
  pathHeld.store(false);
}

void RemovePendingScratch() {
  if (!pathHeld.exchange(false, std::memory_order_acquire)) return;
  ::DeleteFileW(pendingPath);
}

}  // namespace tolvarek
