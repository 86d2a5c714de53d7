/*
 * Gives each kind of refusal a fixed phrase, which a DosFault returns from what() and uses as its
 * cause when the host gave none.
 */
#include "platform/dos_failure.h"

namespace tolvarek {

// The phrases are string literals, so the pointer outlives any fault.
const char* DosFailureName(DosFailure kind) {
  switch (kind) {
    case DosFailure::FileNotFound: return "file not found";
    case DosFailure::PathNotFound: return "path not found";
    case DosFailure::TooManyOpenFiles: return "too many open files";
    case DosFailure::AccessDenied: return "access denied";
    case DosFailure::SharingViolation: return "sharing violation";
    case DosFailure::WriteProtected: return "write-protected";
    case DosFailure::UnknownUnit: return "unknown unit";
    case DosFailure::DriveNotReady: return "drive not ready";
    case DosFailure::UnknownMedium: return "unknown medium";
    case DosFailure::WriteFault: return "write fault";
    case DosFailure::GeneralFailure: return "general failure";
    case DosFailure::InvalidDrive: return "invalid drive";
    case DosFailure::DiskFull: return "disk full";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // of a kind that lacks a phrase.
  return "general failure";
}

}  // namespace tolvarek
