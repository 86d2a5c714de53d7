#include "platform/posix/posix_output.h"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>

namespace tolvarek {

namespace {

// A descriptor left non-blocking by whoever started the program refuses with EAGAIN when the
// reader falls behind; the console waits for it instead of losing text.
void WaitUntilWritable(int fd) {
  pollfd request{fd, POLLOUT, 0};
  ::poll(&request, 1, -1);
}

constexpr std::size_t kMostPieces = IOV_MAX;

}  // namespace

void PosixOutput::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (!TryAgainAfter(written)) {
      return;
    }
  }
}

void PosixOutput::WriteRepeated(std::string_view bytes, std::uint64_t times) {
  if (bytes.empty()) return;
  std::array<iovec, kMostPieces> pieces;
  std::size_t writtenOfCopy = 0;  // of the first copy, by a short write
  while (times > 0 && !gone_) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(times, pieces.size()));
    std::fill_n(pieces.begin(), count, iovec{const_cast<char*>(bytes.data()), bytes.size()});
    pieces[0] = {const_cast<char*>(bytes.data() + writtenOfCopy), bytes.size() - writtenOfCopy};
    const ssize_t written = ::writev(fd_, pieces.data(), static_cast<int>(count));
    if (written > 0) {
      const std::size_t done = writtenOfCopy + static_cast<std::size_t>(written);
      times -= done / bytes.size();
      writtenOfCopy = done % bytes.size();
    } else if (!TryAgainAfter(written)) {
      return;
    }
  }
}

bool PosixOutput::TryAgainAfter(ssize_t written) {
  if (written < 0 && errno == EINTR) return true;
  if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    WaitUntilWritable(fd_);
    return true;
  }
  // EPIPE and EBADF mean nobody will ever read this output; any other refusal (a full disk
  // under a redirected stream) costs only these bytes.
  gone_ = written < 0 && (errno == EPIPE || errno == EBADF);
  return false;
}

}  // namespace tolvarek
