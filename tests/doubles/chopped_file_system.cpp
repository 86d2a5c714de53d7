/*
 * Shortens the caller's span to the next length of the cycle, then lets the disk underneath fill
 * what is left.
 */
#include "doubles/chopped_file_system.h"

#include <algorithm>

namespace tolvarek {

std::size_t ChoppedFileSystem::ReadAt(DosHandle handle, std::uint64_t offset,
                                      std::span<char> into) {
  if (!pieces_.empty()) {
    into = into.first(std::min(into.size(), pieces_[next_]));
    next_ = (next_ + 1) % pieces_.size();
  }
  return disk_.ReadAt(handle, offset, into);
}

}  // namespace tolvarek
