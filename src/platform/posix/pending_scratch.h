#pragma once

#include <string>

namespace tolvarek {

// The host paths of the scratch files being written, which an ending signal removes before the
// program ends: a few at a time (the date's waits for its rename while the archive is copied).
// Forget one once it is renamed into place or removed.
void RememberPendingScratch(const std::string& hostPath);
void ForgetPendingScratch(const std::string& hostPath);
// From a signal handler: removes the remembered files, as names. Async-signal-safe.
void RemovePendingScratch();

}  // namespace tolvarek
