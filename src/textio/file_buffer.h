#pragma once

#include <cstddef>

namespace tolvarek {

// Size of the buffer of every open file: one block per read or write request.
inline constexpr std::size_t kFileBlockSize = 64 * 1024;
// An input buffer has this many readable bytes past its block, so that a vector scan of lines
// taken from it may look past their end without leaving the buffer.
inline constexpr std::size_t kReadAhead = 128;

}  // namespace tolvarek
