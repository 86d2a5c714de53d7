#pragma once

#include <string>

namespace tolvarek {

// The host path of the scratch file being written, which the console's control handler removes
// before the program ends. One at a time; Forget once the scratch file is renamed into place or
// removed.
void RememberPendingScratch(const std::string& hostPath);  // UTF-8, kept as UTF-16
void ForgetPendingScratch();
// From the console's control handler, which Windows runs on a thread of its own: removes the
// remembered file, as a name (DeleteFileW), if any.
void RemovePendingScratch();

}  // namespace tolvarek
