#pragma once

// Brackets code compiled for a vector extension the baseline processor lacks ("ssse3", "avx2"):
// the functions between them may use its instructions and are only called after a check of the
// processor. GCC takes a target pragma, clang a target attribute on every function.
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
