#include "platform/win32/pending_scratch.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

namespace tolvarek {

namespace {

// The control handler reads these from another thread: a flag is cleared before its path changes
// and set after, so the handler never reads a path half written.
constexpr std::size_t kMostPathCharacters = 32768;
struct Slot {
  wchar_t Path[kMostPathCharacters];
  std::atomic<bool> Held{false};
};
static_assert(std::atomic<bool>::is_always_lock_free);
Slot slots[4];

}  // namespace

// A path that finds no room is not remembered: the next run removes the leftover.
void RememberPendingScratch(const std::wstring& hostPath) {
  if (hostPath.size() >= kMostPathCharacters) return;
  for (Slot& slot : slots) {
    if (slot.Held.load()) continue;
    std::wmemcpy(slot.Path, hostPath.c_str(), hostPath.size() + 1);
    slot.Held.store(true);
    return;
  }
}

void ForgetPendingScratch(const std::wstring& hostPath) {
  for (Slot& slot : slots) {
    if (slot.Held.load() && hostPath == slot.Path) slot.Held.store(false);
  }
}

void RemovePendingScratch() {
  for (Slot& slot : slots) {
    if (slot.Held.exchange(false)) ::DeleteFileW(slot.Path);
  }
}

}  // namespace tolvarek
