#pragma once

#include <cstddef>
#include <cstring>

namespace tolvarek {

// Console text comes in pieces of a few dozen bytes, for which a call of the C library's memcpy
// or memcmp costs more than the work: up to 64 bytes go in fixed-size pieces that the compiler
// turns into a few moves or comparisons (the last piece of each size ending where the bytes
// end, so nothing outside them is read or written).

// Copies n bytes.
inline void CopySmall(char* to, const char* from, std::size_t n) {
  if (n > 64) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    for (std::size_t at = 0; at + 16 < n; at += 16) std::memcpy(to + at, from + at, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Whether the n bytes at a and at b are the same.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  if (n > 64) return std::memcmp(a, b, n) == 0;
  if (n >= 16) {
    for (std::size_t at = 0; at + 16 < n; at += 16) {
      if (std::memcmp(a + at, b + at, 16) != 0) return false;
    }
    return std::memcmp(a + n - 16, b + n - 16, 16) == 0;
  }
  if (n >= 8) return std::memcmp(a, b, 8) == 0 && std::memcmp(a + n - 8, b + n - 8, 8) == 0;
  if (n >= 4) return std::memcmp(a, b, 4) == 0 && std::memcmp(a + n - 4, b + n - 4, 4) == 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace tolvarek
