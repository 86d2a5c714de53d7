#include "platform/posix/pending_scratch.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace tolvarek {

namespace {

// A handler can reach nothing but these: each path in a buffer of its own, and whether it holds
// one. The flag is cleared before the buffer changes and set after, so a handler never reads a
// path half written.
constexpr std::size_t kMostPathBytes = 4096;
struct Slot {
  char Path[kMostPathBytes];
  volatile std::sig_atomic_t Held = 0;
};
Slot slots[4];

}  // namespace

// A path that finds no room is not remembered: the next run removes the leftover.
void RememberPendingScratch(const std::string& hostPath) {
  if (hostPath.size() >= kMostPathBytes) return;
  for (Slot& slot : slots) {
    if (slot.Held != 0) continue;
    std::memcpy(slot.Path, hostPath.c_str(), hostPath.size() + 1);
    slot.Held = 1;
    return;
  }
}

void ForgetPendingScratch(const std::string& hostPath) {
  for (Slot& slot : slots) {
    if (slot.Held != 0 && hostPath == slot.Path) slot.Held = 0;
  }
}

void RemovePendingScratch() {
  for (Slot& slot : slots) {
    if (slot.Held == 0) continue;
    slot.Held = 0;
    ::unlink(slot.Path);
  }
}

}  // namespace tolvarek
