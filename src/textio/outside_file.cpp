/*
 * Replaces a file at a host path in a fixed order: start, write, commit, finish. The steps that
 * can be refused go through Run, which turns a DosFault into an error carrying the absolute path,
 * while notices that do not stop the work are added to messages.
 */
#include "textio/outside_file.h"

#include <memory>
#include <utility>

#include "textio/error_number.h"
#include "textio/file_error.h"
#include "textio/replacement_messages.h"

namespace tolvarek {

namespace {

constexpr std::string_view kCannotWrite = "cannot write";

// Runs one step of the replacement; a refusal is told as one that the file could not be written,
// whichever step it was, with the number of that step's operation.
template <typename Step>
decltype(auto) Run(FileOperation operation, const std::string& shown, Step&& step) {
  try {
    return std::forward<Step>(step)();
  } catch (const DosFault& fault) {
    Raise(FileErrorNumber(operation, fault.Kind()),
          HostDetail{shown, std::string(kCannotWrite), std::string(fault.Cause())});
  }
}

}  // namespace

void ReplaceOutsideFile(OutsideFiles& files, const std::string& hostPath, std::string_view bytes,
                        std::vector<std::string>& messages) {
  const std::string shown = files.AbsolutePath(hostPath);
  const std::unique_ptr<OutsideReplacement> replacement =
      Run(FileOperation::Create, shown, [&] { return files.Replace(hostPath); });
  // These notices are added before the first byte is written, so the caller has them even when a
  // later step raises.
  for (const std::string& leftover : replacement->LeftoversRemoved())
    messages.push_back(LeftoverRemovedMessage(leftover));
  if (replacement->Way() == DosReplacementWay::InPlaceFolderRefuses)
    messages.push_back(WrittenInPlaceMessage(shown));
  const std::size_t written =
      Run(FileOperation::Write, shown, [&] { return replacement->Write(bytes); });
  // A short write comes back as a count and not as a DosFault, so Run lets it pass; it has to be
  // stopped here, before Commit and Finish.
  if (written < bytes.size())
    Raise(ErrorNumber::DiskFull,
          HostDetail{shown, std::string(kCannotWrite), replacement->ShortWriteCause()});
  Run(FileOperation::Write, shown, [&] { replacement->Commit(); });
  const std::string notKept =
      Run(FileOperation::Rename, shown, [&] { return replacement->Finish(); });
  if (!notKept.empty()) messages.push_back(NotKeptMessage(shown, notKept));
}

void CheckOutsideFile(OutsideFiles& files, const std::string& hostPath) {
  Run(FileOperation::Create, files.AbsolutePath(hostPath),
      [&] { files.RefuseUnlessReplaceable(hostPath); });
}

}  // namespace tolvarek
