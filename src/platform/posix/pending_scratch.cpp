#include "platform/posix/pending_scratch.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace tolvarek {

namespace {

// A handler can reach nothing but these: the path in a buffer of its own, and whether it holds
// one. The flag is cleared before the buffer changes and set after, so a handler never reads a
// path half written.
constexpr std::size_t kMostPathBytes = 4096;
char pendingPath[kMostPathBytes];
volatile std::sig_atomic_t pending = 0;

}  // namespace

// A path too long for the buffer is not remembered: the next run removes the leftover.
void RememberPendingScratch(const std::string& hostPath) {
  pending = 0;
  if (hostPath.size() >= kMostPathBytes) return;
  std::memcpy(pendingPath, hostPath.c_str(), hostPath.size() + 1);
  pending = 1;
}

void ForgetPendingScratch() {
  pending = 0;
}

void RemovePendingScratch() {
  if (pending == 0) return;
  pending = 0;
  ::unlink(pendingPath);
}

}  // namespace tolvarek
