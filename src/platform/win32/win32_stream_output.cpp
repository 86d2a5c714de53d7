#include "platform/win32/win32_stream_output.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace tolvarek {

namespace {

// The most bytes handed to one WriteFile.
constexpr std::size_t kMostAtOnce = 1u << 30;

bool MeansGone(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_INVALID_HANDLE;
}

}  // namespace

void Win32StreamOutput::Write(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    DWORD written = 0;
    const auto size = static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce));
    if (!::WriteFile(handle_, bytes.data(), size, &written, nullptr)) {
      gone_ = MeansGone(::GetLastError());
      return;
    }
    if (written == 0) return;
    bytes.remove_prefix(written);
  }
}

// Windows has no call that takes many pieces: they go one after the other.
void Win32StreamOutput::WritePieces(std::span<const std::string_view> pieces) {
  for (const std::string_view piece : pieces) Write(piece);
}

}  // namespace tolvarek
