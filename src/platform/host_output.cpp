#include "platform/host_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace tolvarek {

namespace {

// A descriptor left non-blocking by whoever started the program refuses with EAGAIN when the
// reader falls behind; the console waits for it instead of losing text.
void WaitUntilWritable(int fd) {
  pollfd request{fd, POLLOUT, 0};
  ::poll(&request, 1, -1);
}

}  // namespace

void HostOutput::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitUntilWritable(fd_);
    } else {
      // EPIPE and EBADF mean nobody will ever read this output; any other refusal (a full
      // disk under a redirected stream) costs only this block.
      gone_ = written < 0 && (errno == EPIPE || errno == EBADF);
      return;
    }
  }
}

}  // namespace tolvarek
