#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_failure.h"
#include "platform/dos_file_system.h"
#include "textio/error_number.h"

namespace tolvarek {

// What the program was doing when DOS refused: the same refusal means different things by
// operation (a missing directory is 76 at an open but 53 at a deletion).
enum class FileOperation {
  OpenInput,
  OpenOutput,  // opening an existing file for writing
  Create,
  Read,
  Write,   // also cutting, committing and closing an output file
  Delete,  // also listing the directory whose files are deleted
  Rename,
};

// The error number of a refusal. The drive's own failures (not ready, write-protected, unknown
// unit or medium, write fault, general failure) mean the same in every operation.
ErrorNumber FileErrorNumber(FileOperation operation, DosFailure kind);

// The words for a refused operation in a message to the sysop ("cannot open").
std::string_view OperationWords(FileOperation operation);

// A refusal raised as the error number of the operation, told as the host tells it: the host path
// of what was refused, the operation, and the host's cause.
[[noreturn]] void RaiseRefusal(FileOperation operation, const DosFault& fault,
                               std::string hostPath);

// Runs one call, raising a refusal as the error number of the operation, told with the host
// path that `hostPathOf()` gives, asked for only then.
template <typename HostPathOf, typename Call>
decltype(auto) CallRaisingRefusal(FileOperation operation, HostPathOf&& hostPathOf, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const DosFault& fault) {
    RaiseRefusal(operation, fault, std::forward<HostPathOf>(hostPathOf)());
  }
}

// Runs one call of the file system about a full name or an open file.
template <typename Call>
decltype(auto) CallFileSystem(FileOperation operation, const DosFileSystem& fileSystem,
                              const std::string& fullName, Call&& call) {
  return CallRaisingRefusal(
      operation, [&] { return fileSystem.HostPathOf(fullName); }, std::forward<Call>(call));
}
template <typename Call>
decltype(auto) CallFileSystem(FileOperation operation, const DosFileSystem& fileSystem,
                              DosHandle handle, Call&& call) {
  return CallRaisingRefusal(
      operation, [&] { return fileSystem.HostPathOfOpenFile(handle); }, std::forward<Call>(call));
}

}  // namespace tolvarek
