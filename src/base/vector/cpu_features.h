#pragma once

#include <vector>

// What the folder base/vector/ knows of the processor, and nothing outside it does. Vector code
// is optional speed: each routine with a vector form has a portable form beside it, built on
// every processor, which is the reference its vector forms are tested against.
//
// The vector code a build holds: TOLVAREK_X86_VECTORS (SSE2, which every x86-64 processor has;
// SSSE3 and AVX2 code compiled for those targets and run when the processor has them) or
// TOLVAREK_ARM_VECTORS (NEON, which every arm64 processor has). Neither on other processors, nor
// in a build with TOLVAREK_PORTABLE (the build option of that name), where the portable forms
// run everywhere, so that they can be timed against the vector forms.
#if !defined(TOLVAREK_PORTABLE) && defined(__SSE2__)
#define TOLVAREK_X86_VECTORS 1
#include <immintrin.h>
#elif !defined(TOLVAREK_PORTABLE) && defined(__aarch64__) && defined(__ARM_NEON) && \
    defined(__ORDER_LITTLE_ENDIAN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define TOLVAREK_ARM_VECTORS 1
#include <arm_neon.h>
#endif

// Brackets code compiled for an x86 extension the baseline lacks ("ssse3", "avx2"): the
// functions between them may use its instructions and are only called when CpuFeatures says the
// processor has it. GCC takes a target pragma, clang a target attribute on every function.
#define TOLVAREK_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define TOLVAREK_BEGIN_VECTOR_TARGET(extension) \
  TOLVAREK_PRAGMA(clang attribute push(__attribute__((target(extension))), apply_to = function))
#define TOLVAREK_END_VECTOR_TARGET() TOLVAREK_PRAGMA(clang attribute pop)
#else
#define TOLVAREK_BEGIN_VECTOR_TARGET(extension) \
  TOLVAREK_PRAGMA(GCC push_options) TOLVAREK_PRAGMA(GCC target(extension))
#define TOLVAREK_END_VECTOR_TARGET() TOLVAREK_PRAGMA(GCC pop_options)
#endif

namespace tolvarek {

// The vector code that may run: Baseline is the build's vector code for every processor of its
// kind (SSE2, NEON; false where it holds none), Ssse3 and Avx2 the x86 extensions beyond it.
struct CpuFeatures {
  bool Baseline = false;
  bool Ssse3 = false;
  bool Avx2 = false;
  bool operator==(const CpuFeatures&) const = default;
};

// What the processor running the program has of what the build holds.
const CpuFeatures& HostCpuFeatures();

// The forms of one routine, each a function (or member function) of the same type: the portable
// one, built everywhere, and those of the build's vector code, null where the build holds none
// of that kind. A routine is chosen this one way, once, and called through what was chosen.
template <typename Function>
struct RoutineForms {
  Function Portable;
  Function Baseline = nullptr;  // SSE2, NEON
  Function Ssse3 = nullptr;
  Function Avx2 = nullptr;
};

// The widest form the processor has.
template <typename Function>
constexpr Function ChooseForm(const RoutineForms<Function>& forms, const CpuFeatures& cpu) {
  if (cpu.Avx2 && forms.Avx2 != nullptr) return forms.Avx2;
  if (cpu.Ssse3 && forms.Ssse3 != nullptr) return forms.Ssse3;
  if (cpu.Baseline && forms.Baseline != nullptr) return forms.Baseline;
  return forms.Portable;
}

// The host's features and each narrower set down to none (the portable forms), widest first:
// every form of a routine that can run here, for a test to compare with the portable one.
std::vector<CpuFeatures> HostCpuFeatureLevels();

}  // namespace tolvarek
