#pragma once

#include <utility>

#include "platform/dos_failure.h"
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

// Runs one call of the file system, raising a refusal as the error number of the operation.
template <typename Call>
decltype(auto) CallFileSystem(FileOperation operation, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const DosFault& fault) {
    Raise(FileErrorNumber(operation, fault.Kind()));
  }
}

}  // namespace tolvarek
