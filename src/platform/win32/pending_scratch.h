#pragma once

#include <string>

namespace tolvarek {

// The host paths of the scratch files being written, which Ctrl-C, Ctrl-Break or closing the
// console window removes before the program ends: a few at a time (the date's waits for its
// rename while the archive is copied). Forget one once it is renamed into place or removed.
void RememberPendingScratch(const std::wstring& hostPath);
void ForgetPendingScratch(const std::wstring& hostPath);
// From the console's control handler, which Windows runs on a thread of its own: removes the
// remembered files.
void RemovePendingScratch();

}  // namespace tolvarek
