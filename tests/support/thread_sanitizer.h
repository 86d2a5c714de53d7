#pragma once

namespace tolvarek {

// ThreadSanitizer keeps a handler of its own on every signal that the program catches, and once
// the program hands a signal back to its default action (to stop, or to end as the signal
// would), the signal no longer does it. Tests of those actions skip in that build.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kSignalsKeepTheirDefaultActions = false;
#else
inline constexpr bool kSignalsKeepTheirDefaultActions = true;
#endif

inline constexpr const char* kSignalsUnderThreadSanitizer =
    "ThreadSanitizer takes away the default actions of the signals the program catches";

}  // namespace tolvarek
