#pragma once

#include <string>

namespace tolvarek {

// The host path of the scratch file being written, which an ending signal removes before the
// program ends. One at a time; Forget once the scratch file is renamed into place or removed.
void RememberPendingScratch(const std::string& hostPath);
void ForgetPendingScratch();
// From a signal handler: removes the remembered file, as a name (unlink), if any.
// Async-signal-safe.
void RemovePendingScratch();

}  // namespace tolvarek
