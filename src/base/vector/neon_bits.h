#pragma once

#include <cstdint>

#include "base/vector/cpu_features.h"

#if defined(TOLVAREK_ARM_VECTORS)

namespace tolvarek {

// NEON has no instruction that gathers one bit of each lane of a comparison into an integer, as
// x86's movemask does. These do it for lanes that are all ones or all zeros: each lane keeps the
// bit of its place within eight, and pairwise additions (which never carry, the bits being
// distinct) pack eight lanes into a byte, in order.

inline uint8x16_t LaneWeights(uint8x16_t lanes) {
  constexpr std::uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  return vandq_u8(lanes, vld1q_u8(kWeights));
}

// Bit i for lane i of the 16 lanes.
inline std::uint32_t LaneBits(uint8x16_t lanes) {
  const uint8x16_t weighted = LaneWeights(lanes);
  const uint8x16_t pairs = vpaddq_u8(weighted, weighted);
  const uint8x16_t quads = vpaddq_u8(pairs, pairs);
  return vgetq_lane_u16(vreinterpretq_u16_u8(vpaddq_u8(quads, quads)), 0);
}

// Bit 16 * v + i for lane i of vector v, for four vectors.
inline std::uint64_t LaneBits(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  const uint8x16_t ab = vpaddq_u8(LaneWeights(a), LaneWeights(b));
  const uint8x16_t cd = vpaddq_u8(LaneWeights(c), LaneWeights(d));
  const uint8x16_t abcd = vpaddq_u8(ab, cd);
  return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(abcd, abcd)), 0);
}

}  // namespace tolvarek

#endif
