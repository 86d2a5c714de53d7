#pragma once

#include <string>

#include "platform/host_tree.h"

namespace tolvarek {

// A host path of a file outside drive C: (UTF-8, relative to the directory the program was
// started in or absolute) as the folder that holds it and its name there (empty for a path that
// ends in a separator), split as written: the host resolves the folder, links and ".." as it
// takes them.
HostTarget AsWritten(const std::string& hostPath);

// Where the path leads after its links: its folder as the host resolves it, and the entry there.
HostTarget LeadsTo(const std::string& hostPath);

// The path from the root of the host, its folder's links resolved, spelt as messages spell host
// paths. Never fails.
std::string AbsoluteHostPath(const std::string& hostPath);

}  // namespace tolvarek
