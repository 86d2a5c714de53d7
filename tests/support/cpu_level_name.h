#pragma once

#include <string>

#include "base/vector/cpu_features.h"

namespace tolvarek {

// The vector code of a level of HostCpuFeatureLevels(), for a test's failure message.
inline std::string CpuLevelName(const CpuFeatures& cpu) {
  if (cpu.Avx2) return "AVX2";
  if (cpu.Ssse3) return "SSSE3";
  if (cpu.Baseline) return "the baseline vectors (SSE2, NEON)";
  return "the portable form";
}

}  // namespace tolvarek
