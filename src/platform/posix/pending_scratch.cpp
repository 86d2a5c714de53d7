#include "platform/posix/pending_scratch.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace tolvarek {

namespace {

// A handler can reach nothing else, so the path is the process's, in a buffer of its own: the
// flag is cleared before the buffer changes and set once it holds the whole path, so a handler
// never reads half a path.
char pendingPath[PATH_MAX];
volatile std::sig_atomic_t pathHeld = 0;

}  // namespace

// A path the host could not take as a name is not remembered: there is nothing to remove.
void RememberPendingScratch(const std::string& hostPath) {
  pathHeld = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (hostPath.size() >= sizeof pendingPath) return;
  std::memcpy(pendingPath, hostPath.c_str(), hostPath.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pathHeld = 1;
}

void ForgetPendingScratch() {
  pathHeld = 0;
}

void RemovePendingScratch() {
  if (pathHeld == 0) return;
  pathHeld = 0;
  ::unlink(pendingPath);
}

}  // namespace tolvarek
