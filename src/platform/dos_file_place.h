#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_file_system.h"

namespace tolvarek {

// What a name is on the host once its symbolic links are followed: the folder that holds the file
// (or would hold it, for a file not there yet) and its name there, and the file itself when it is
// there. Two names lead to one file when they reach the same file, or, where one of them is not
// there yet, the same name in the same folder.
struct DosFilePlace {
  DosFileIdentity Folder;
  // As the host spells it; for a file not there yet, the name it would be created under.
  std::string Name;
  std::optional<DosFileIdentity> File;
  // How many directory entries name the file (0 when it is not there), and whether it may be
  // written.
  std::uint32_t Links = 0;
  bool ReadOnly = false;
  // The name asked for is a symbolic link.
  bool ThroughLink = false;
  // Whether the program may create and remove files in the folder, as far as the host tells.
  bool FolderTakesNewFiles = true;
  // Where it lies on the host, for messages.
  std::string Shown;
};

// Whether two places are one file: the same file, or the same folder and the same name. Names are
// compared without regard to the case of a to z, as the board finds its files: a page written as
// work/callers.log would be the next run's caller log.
bool IsOneFile(const DosFilePlace& a, const DosFilePlace& b);

// Whether a name still leads where it led: to the same file, or still to nothing at the same name
// of the same folder.
bool LeadsWhereItLed(const DosFilePlace& before, const DosFilePlace& now);

}  // namespace tolvarek
