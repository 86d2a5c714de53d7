#pragma once

#include <string>

namespace tolvarek {

// The host path of the scratch file being written, which Ctrl-C, Ctrl-Break or closing the console
// window removes before the program ends. One at a time; Forget once the scratch file is renamed
// into place or removed.
void RememberPendingScratch(const std::wstring& hostPath);
void ForgetPendingScratch();
// From the console's control handler, which Windows runs on a thread of its own: removes the
// remembered file, if any.
void RemovePendingScratch();

}  // namespace tolvarek
