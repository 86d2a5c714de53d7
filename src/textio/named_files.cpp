/*
 * Answers questions about files by name and commits the directory that holds one, after
 * CheckFileName has passed the name without wildcards. The two facts functions share one helper,
 * which separates a file that is absent from a request that is refused. HostPathOfName serves
 * messages, so it turns a refused name into text where the others let the error through.
 */
#include "textio/named_files.h"

#include "platform/cp437.h"
#include "platform/dos_failure.h"
#include "textio/error_number.h"
#include "textio/file_name.h"

namespace tolvarek {

namespace {

// A missing directory is refused, naming the folder (where a file is to be saved), or means that
// there is no file.
enum class MissingDirectory { MeansNoFile, IsRefused };

std::optional<DosFileFacts> FactsOfFullName(DosFileSystem& fileSystem, const std::string& fullName,
                                            FileOperation operation, MissingDirectory missing) {
  try {
    return fileSystem.FactsOf(fullName);
  } catch (const DosFault& fault) {
    if (fault.Kind() == DosFailure::FileNotFound) return std::nullopt;
    // Faults other than the two missing kinds are raised, so trouble with the disk is never taken
    // for an absent file.
    if (fault.Kind() != DosFailure::PathNotFound) {
      RaiseRefusal(operation, fault, fileSystem.HostPathOf(fullName));
    }
    if (missing == MissingDirectory::MeansNoFile) return std::nullopt;
    // The detail gives the directory as the place and the last component as the file, because it
    // is the folder that is missing.
    Raise(ErrorNumber::PathNotFound,
          HostDetail{fileSystem.HostPathOf(std::string(DirectoryPart(fullName))),
                     "cannot save " + Cp437ToUtf8(LastComponent(fullName)) + " in this folder",
                     std::string(fault.Cause())});
  }
}

}  // namespace

std::optional<DosFileFacts> FactsOfFile(DosFileSystem& fileSystem, std::string_view name) {
  return FactsOfFullName(fileSystem, CheckFileName(name, Wildcards::Refused, fileSystem),
                         FileOperation::OpenInput, MissingDirectory::MeansNoFile);
}

std::optional<DosFileFacts> FactsOfFileToWrite(DosFileSystem& fileSystem, std::string_view name) {
  return FactsOfFullName(fileSystem, CheckFileName(name, Wildcards::Refused, fileSystem),
                         FileOperation::OpenOutput, MissingDirectory::IsRefused);
}

DosFilePlace PlaceOfFile(DosFileSystem& fileSystem, std::string_view name,
                         FileOperation operation) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem);
  return CallFileSystem(operation, fileSystem, fullName,
                        [&] { return fileSystem.PlaceOf(fullName); });
}

std::string HostPathOfName(const DosFileSystem& fileSystem, std::string_view name) {
  try {
    return fileSystem.HostPathOf(CheckFileName(name, Wildcards::Refused, fileSystem));
  } catch (const ErrorCondition&) {
    // The name is in code page 437 and has to be converted even when nothing else can be made of
    // it.
    return Cp437ToUtf8(name);
  }
}

void CommitDirectoryOf(DosFileSystem& fileSystem, std::string_view name) {
  const std::string fullName = CheckFileName(name, Wildcards::Refused, fileSystem);
  const std::string directory(DirectoryPart(fullName));
  CallFileSystem(FileOperation::Write, fileSystem, directory,
                 [&] { fileSystem.CommitDirectory(directory); });
}

}  // namespace tolvarek
