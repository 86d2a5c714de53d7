/*
 * Asks the processor once, on the first call, what it supports, and derives the narrower sets from
 * that answer.
 */
#include "base/vector/cpu_features.h"

namespace tolvarek {

const CpuFeatures& HostCpuFeatures() {
  static const CpuFeatures features = [] {
    CpuFeatures found;
#if defined(TOLVAREK_X86_VECTORS)
    __builtin_cpu_init();
    found.Baseline = true;
    found.Ssse3 = __builtin_cpu_supports("ssse3") != 0;
    found.Avx2 = found.Ssse3 && __builtin_cpu_supports("avx2") != 0;
#elif defined(TOLVAREK_ARM_VECTORS)
    found.Baseline = true;
#endif
    return found;
  }();
  return features;
}

std::vector<CpuFeatures> HostCpuFeatureLevels() {
  std::vector<CpuFeatures> levels;
  CpuFeatures level = HostCpuFeatures();
  levels.push_back(level);
  // Each step narrows level itself, so the tests below it still hold: a host with AVX2 yields four
  // sets, one without vector code a single one.
  if (level.Avx2) levels.push_back(level = {true, true, false});
  if (level.Ssse3) levels.push_back(level = {true, false, false});
  if (level.Baseline) levels.push_back(CpuFeatures{});
  return levels;
}

}  // namespace tolvarek
