#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file_place.h"
#include "platform/dos_file_system.h"
#include "textio/file_error.h"

namespace tolvarek {

// What the file system tells of files by their names (the name check applies), each refusal
// raised as the error number it has in the operation that asks.

// The facts of the file a name reaches, nothing when there is none (nor its directory).
std::optional<DosFileFacts> FactsOfFile(DosFileSystem& fileSystem, std::string_view name);
// The same for a file about to be written: a missing directory is refused (76), naming the folder
// in which the file cannot be saved.
std::optional<DosFileFacts> FactsOfFileToWrite(DosFileSystem& fileSystem, std::string_view name);
// What a name leads to on the host once its links are followed (see DosFilePlace).
DosFilePlace PlaceOfFile(DosFileSystem& fileSystem, std::string_view name,
                         FileOperation operation = FileOperation::OpenInput);
// Where a file lies, or would lie, on the host, for messages to the sysop; a name the check
// refuses is given as it stands.
std::string HostPathOfName(const DosFileSystem& fileSystem, std::string_view name);
// Brings the entries of the directory that holds a file to stable storage: a rename or a deletion
// there is safe from a power failure only once its directory is committed.
void CommitDirectoryOf(DosFileSystem& fileSystem, std::string_view name);

}  // namespace tolvarek
