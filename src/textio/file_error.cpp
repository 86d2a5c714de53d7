/*
 * Turns a refusal by DOS into the runtime's numbered error. RaiseRefusal is where it comes
 * together: FileErrorNumber picks the number from the operation and the kind of failure,
 * OperationWords gives the phrase, and both are thrown with the host path and cause. Four kinds
 * depend on the operation and are looked up in a Refusals row; the others have one number each.
 */
#include "textio/file_error.h"

#include <string>
#include <utility>

namespace tolvarek {

namespace {

// The refusals whose number depends on the operation.
struct Refusals {
  // RefusalsOf fills these four by position, so their order must match its rows.
  ErrorNumber FileNotFound;
  ErrorNumber PathNotFound;
  ErrorNumber TooManyOpenFiles;
  ErrorNumber AccessDenied;
};

Refusals RefusalsOf(FileOperation operation) {
  using enum ErrorNumber;
  switch (operation) {
    case FileOperation::OpenInput:
      // An input open that runs out of handles reports 53, just as a missing file does.
      return {FileNotFound, PathNotFound, FileNotFound, PathFileAccessError};
    case FileOperation::OpenOutput:
    case FileOperation::Create:
      // For output both cases give 67 instead.
      return {TooManyFiles, PathNotFound, TooManyFiles, PathFileAccessError};
    case FileOperation::Read:
    case FileOperation::Write:
      return {PathFileAccessError, PathFileAccessError, PathFileAccessError, PathFileAccessError};
    case FileOperation::Delete:
      return {FileNotFound, FileNotFound, FileNotFound, PathFileAccessError};
    case FileOperation::Rename:
      return {FileNotFound, PathNotFound, PathFileAccessError, PathFileAccessError};
  }
  // Reached only by a value that is none of the enumerators, as each of them returns above.
  return {DeviceIoError, DeviceIoError, DeviceIoError, DeviceIoError};
}

}  // namespace

ErrorNumber FileErrorNumber(FileOperation operation, DosFailure kind) {
  const Refusals refusals = RefusalsOf(operation);
  switch (kind) {
    case DosFailure::FileNotFound:
      return refusals.FileNotFound;
    case DosFailure::PathNotFound:
      return refusals.PathNotFound;
    case DosFailure::TooManyOpenFiles:
      return refusals.TooManyOpenFiles;
    case DosFailure::AccessDenied:
      return refusals.AccessDenied;
    // These two give 70, unlike AccessDenied, which is 75 in every row.
    case DosFailure::SharingViolation:
    case DosFailure::WriteProtected:
      return ErrorNumber::PermissionDenied;
    case DosFailure::UnknownUnit:
    case DosFailure::InvalidDrive:
      return ErrorNumber::DeviceUnavailable;
    case DosFailure::DriveNotReady:
      return ErrorNumber::DiskNotReady;
    case DosFailure::UnknownMedium:
      return ErrorNumber::DiskMediaError;
    case DosFailure::WriteFault:
      return ErrorNumber::DeviceFault;
    case DosFailure::GeneralFailure:
      return ErrorNumber::DeviceIoError;
    case DosFailure::DiskFull:
      return ErrorNumber::DiskFull;
  }
  return ErrorNumber::DeviceIoError;
}

std::string_view OperationWords(FileOperation operation) {
  switch (operation) {
    case FileOperation::OpenInput:
    case FileOperation::OpenOutput:
      return "cannot open";
    case FileOperation::Create:
      return "cannot create";
    case FileOperation::Read:
      return "cannot read";
    case FileOperation::Write:
      return "cannot write";
    case FileOperation::Delete:
      return "cannot delete";
    case FileOperation::Rename:
      return "cannot rename";
  }
  return "cannot use";
}

void RaiseRefusal(FileOperation operation, const DosFault& fault, std::string hostPath) {
  // The words and the cause are copied into strings, so the detail does not lean on the fault,
  // which ends with its handler.
  Raise(FileErrorNumber(operation, fault.Kind()),
        HostDetail{std::move(hostPath), std::string(OperationWords(operation)),
                   std::string(fault.Cause())});
}

}  // namespace tolvarek
