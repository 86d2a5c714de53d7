#include "platform/posix/posix_output.h"

#include <poll.h>
#include <sys/ioctl.h>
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

void PosixOutput::WritePieces(std::span<const std::string_view> pieces) {
  std::array<iovec, kMostPieces> vector;
  std::size_t writtenOfFirst = 0;  // of pieces[0], by a short write
  while (!pieces.empty() && !gone_) {
    const std::size_t count = std::min(pieces.size(), vector.size());
    for (std::size_t i = 0; i < count; ++i) {
      vector[i] = {const_cast<char*>(pieces[i].data()), pieces[i].size()};
    }
    vector[0].iov_base = static_cast<char*>(vector[0].iov_base) + writtenOfFirst;
    vector[0].iov_len -= writtenOfFirst;
    const ssize_t written = ::writev(fd_, vector.data(), static_cast<int>(count));
    if (written > 0) {
      auto done = static_cast<std::size_t>(written) + writtenOfFirst;
      while (!pieces.empty() && done >= pieces.front().size()) {
        done -= pieces.front().size();
        pieces = pieces.subspan(1);
      }
      writtenOfFirst = done;
    } else if (!TryAgainAfter(written)) {
      return;
    }
  }
}

WindowSize PosixOutput::Window() const {
  winsize size{};
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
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
