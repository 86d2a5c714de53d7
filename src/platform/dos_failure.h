#pragma once

#include <exception>

namespace tolvarek {

// What DOS reports when it refuses an operation. The file layer turns a kind into one of the
// program's error numbers, depending on the operation that was refused.
enum class DosFailure {
  FileNotFound,
  PathNotFound,
  TooManyOpenFiles,
  AccessDenied,
  SharingViolation,
  WriteProtected,
  UnknownUnit,
  DriveNotReady,
  UnknownMedium,
  WriteFault,
  GeneralFailure,
  InvalidDrive,
};

const char* DosFailureName(DosFailure kind);

// Thrown by every DosFileSystem operation that DOS refuses.
class DosFault : public std::exception {
 public:
  explicit DosFault(DosFailure kind) : kind_(kind) {}
  DosFailure Kind() const { return kind_; }
  const char* what() const noexcept override { return DosFailureName(kind_); }

 private:
  DosFailure kind_;
};

}  // namespace tolvarek
