#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "textio/host_detail.h"

namespace tolvarek {

// The numbered error conditions of the runtime. The numbers are what the error trap decides on
// and what a run that ends through the trap returns as its exit status.
enum class ErrorNumber : int {
  IllegalFunctionCall = 5,
  Overflow = 6,
  TypeMismatch = 13,
  OutOfStringSpace = 14,
  DeviceFault = 25,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  DiskFull = 61,
  InputPastEndOfFile = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The fixed text of an error number, "Unprintable error" for a number without one.
std::string_view ErrorText(int number);

// A failure: thrown by the runtime, caught only by the error trap (and by code that must undo a
// half-done step before letting the failure go on). It may carry what the host said about it,
// or what the runtime knows beyond the number (the file, the line), for the sysop.
class ErrorCondition : public std::exception {
 public:
  explicit ErrorCondition(ErrorNumber number, std::shared_ptr<const HostDetail> detail = nullptr)
      : number_(number), detail_(std::move(detail)) {}
  ErrorNumber Number() const { return number_; }
  int Code() const { return static_cast<int>(number_); }
  const std::shared_ptr<const HostDetail>& Detail() const { return detail_; }
  const char* what() const noexcept override;

 private:
  ErrorNumber number_;
  std::shared_ptr<const HostDetail> detail_;
};

[[noreturn]] inline void Raise(ErrorNumber number) { throw ErrorCondition(number); }
[[noreturn]] inline void Raise(ErrorNumber number, HostDetail detail) {
  throw ErrorCondition(number, std::make_shared<const HostDetail>(std::move(detail)));
}

}  // namespace tolvarek
