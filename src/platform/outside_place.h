#pragma once

#include <optional>
#include <string>

#include "platform/dos_file_system.h"
#include "platform/host_tree.h"

namespace tolvarek {

// Where a file outside drive C: lies: the folder that holds it, from the root of the host, on
// which a HostTree is rooted, and its name there (empty for a path that ends in a separator).
struct OutsidePlace {
  std::string Folder;
  std::string Name;
};

OutsidePlace OutsidePlaceOf(const std::string& hostPath);

// Refuses, as a DosFault, a place no file can be written at: a path that ends in a separator, a
// folder, something that is no file (a FIFO, a device), a read-only file. `facts`: what stands
// there, nothing when nothing does.
void RefuseUnwritable(const HostTree& tree, const OutsidePlace& place,
                      const std::optional<DosFileFacts>& facts);

}  // namespace tolvarek
