#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_system.h"
#include "platform/host_tree.h"

namespace tolvarek {

// How the scratch file of a replacement is named beside the file it replaces.
enum class ScratchNaming {
  Board,   // NAME.$$$, the board's own, in a folder the run uses as a DOS folder
  Hidden,  // .NAME.tolvarek, which DOS and a plain listing do not show
};

// The scratch name of each form beside a file of that host name; Board only for a name DOS sees.
std::optional<std::string> BoardScratchName(std::string_view hostName);
std::string HiddenScratchName(std::string_view hostName);

// Refuses, as a DosFault, what stands at a name of the tree that no file can be written as: a
// folder, something that is no regular file (a FIFO, a device, a loop of links), a read-only file.
void RefuseUnlessWritableFile(const HostTree& tree, const DosFileFacts& facts);

// Refuses what a replacement of the target refuses at its start (a folder that is not there, a
// name that is a folder or no writable file), making and changing nothing.
void RefuseUnlessReplaceableTarget(const HostTarget& target);

// Replaces one host file whole, the one way the program replaces every file, the board's and the
// web page alike: the new bytes go under a scratch name beside the file (in the folder of the file
// itself, which a symbolic link's target lies in), are committed and renamed over it, so that a
// failure, a power cut or a kill leaves the old file or the new one, whole. The scratch name is
// the program's own: whatever stands there, in any case of its letters, is removed as a name first
// (a folder there is refused). The scratch file is never more open than the file it replaces
// (HostTree::CreateScratch). Where the rules allow it, a file with further names is written in
// place, so that they show the new bytes too, and so is a file whose folder takes no new file.
// Every refusal is thrown as a DosFault; a write the disk cannot take whole returns a short count.
// Given up before Finish (destroyed, or the program ended by a signal), it removes its scratch file
// and leaves the old file as it was.
class HostReplacement {
 public:
  struct Rules {
    ScratchNaming Naming = ScratchNaming::Hidden;
    // A bulletin or the page may be written in place; the date file and the archive never are.
    bool MayWriteInPlace = false;
  };

  HostReplacement(const HostTarget& target, const Rules& rules);
  ~HostReplacement();
  HostReplacement(const HostReplacement&) = delete;
  HostReplacement& operator=(const HostReplacement&) = delete;

  DosReplacementWay Way() const { return way_; }
  // The host paths of what stood at the scratch name and was removed.
  const std::vector<std::string>& LeftoversRemoved() const { return leftoversRemoved_; }
  // What of the replaced file's owner, group, mode and ACL the new file could not take, in the
  // host's words; empty when all was kept.
  const std::string& NotKept() const { return notKept_; }
  // Where the bytes are being written (the scratch file, or the file itself), for messages.
  std::string ShownWritten() const;

  std::size_t WriteAt(std::uint64_t offset, std::span<const char> bytes);
  void Truncate();
  // Brings the written bytes to stable storage.
  void Commit();
  DosFileFacts Facts();
  void Close();
  std::string ShortWriteCause() const;
  // Puts the new file in place (written and closed): renames the scratch file over the file and
  // commits the folder. Nothing is left to do for a file written in place.
  void Finish();

 private:
  void RemoveLeftovers(const std::string& scratch, ScratchNaming naming);
  void OpenInPlace(DosReplacementWay way);

  HostTree tree_;
  HostPath file_;
  std::optional<HostPath> scratch_;
  bool replacing_ = false;
  DosReplacementWay way_ = DosReplacementWay::Replaced;
  DosHandle handle_ = 0;
  bool open_ = false;
  bool finished_ = false;
  std::vector<std::string> leftoversRemoved_;
  std::string notKept_;
};

}  // namespace tolvarek
