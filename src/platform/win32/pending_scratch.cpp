#include "platform/win32/pending_scratch.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

namespace tolvarek {

namespace {

// The control handler reads these from another thread: the flag is cleared before the path
// changes and set after, so it never reads a path half written.
constexpr std::size_t kMostPathCharacters = 32768;
wchar_t pendingPath[kMostPathCharacters];
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

// A path too long for the buffer is not remembered: the next run removes the leftover.
void RememberPendingScratch(const std::wstring& hostPath) {
  pending.store(false);
  if (hostPath.size() >= kMostPathCharacters) return;
  std::wmemcpy(pendingPath, hostPath.c_str(), hostPath.size() + 1);
  pending.store(true);
}

void ForgetPendingScratch() {
  pending.store(false);
}

void RemovePendingScratch() {
  if (!pending.exchange(false)) return;
  ::DeleteFileW(pendingPath);
}

}  // namespace tolvarek
