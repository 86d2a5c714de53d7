#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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
  // The disk has no room left for what a call (other than a write, which comes back short)
  // would bring to it: a commit, a close, a rename.
  DiskFull,
};

const char* DosFailureName(DosFailure kind);

// Thrown by every DosFileSystem operation that DOS refuses, with the cause in the host's words
// when the host gave one ("No such file or directory").
class DosFault : public std::exception {
 public:
  explicit DosFault(DosFailure kind) : kind_(kind) {}
  DosFault(DosFailure kind, std::string hostCause)
      : kind_(kind), hostCause_(std::make_shared<const std::string>(std::move(hostCause))) {}
  DosFailure Kind() const { return kind_; }
  // The host's words, or the name of the kind when the host gave none.
  std::string_view Cause() const {
    return hostCause_ ? std::string_view(*hostCause_) : std::string_view(DosFailureName(kind_));
  }
  const char* what() const noexcept override { return DosFailureName(kind_); }

 private:
  DosFailure kind_;
  // Shared, so that copies of the fault cannot throw.
  std::shared_ptr<const std::string> hostCause_;
};

}  // namespace tolvarek
