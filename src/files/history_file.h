#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/history_record.h"
#include "platform/growing_files.h"

namespace tolvarek {

// The operation a file that is no history is refused in ("<path>: cannot add to it: <why>").
inline constexpr std::string_view kNoHistoryOperation = "cannot add to it";

// The history of the runs at a host path outside the board: a CSV file that each completed run
// adds one line to and that only ever grows. Opening it reads its header and its latest records,
// however long it is; Add cuts away a last line that a power failure cut short, adds the run's
// line in one write and commits it. A refusal of the host is raised as the error number the same
// refusal gives for a file of the board (76 for a missing folder, 61 for a full disk, ...), and a
// file that is no history (a header it does not know, a line read that is no record) as 75
// (Path/File access error) saying what is wrong; either way the file is left as it was. Opened
// only to read (GrowingAccess::Read), it is read and refused just the same, and a missing file is
// read as an empty one, not created.
class HistoryFile {
 public:
  // `latest`: how many of the latest records to keep at hand (at least 1). A missing file is
  // created empty when it is opened to add to.
  HistoryFile(GrowingFiles& files, const std::string& hostPath, std::size_t latest,
              GrowingAccess access = GrowingAccess::Add);

  // Oldest first: the latest records, up to `latest` of them, with those added since opening.
  const std::vector<HistoryRecord>& Latest() const { return latest_; }
  // Whether the file holds its header yet: if not, Add begins it with the header.
  bool Begun() const { return wholeLength_ > 0; }
  // The bytes of a line cut short at its end, which Add cuts away first.
  std::uint64_t CutShort() const { return size_ - wholeLength_; }

  // Only when opened to add to. What the sysop should know besides (a line cut short that was
  // cut away) goes to the messages.
  void Add(const HistoryRecord& record, std::vector<std::string>& messages);

 private:
  void ReadLatest(std::uint64_t headerLength);
  template <typename Step>
  decltype(auto) Checked(Step&& step) const;

  std::string shown_;
  std::unique_ptr<GrowingFile> file_;
  std::size_t most_;
  std::uint64_t size_ = 0;
  // The length of the file's header and whole lines: what follows was cut short.
  std::uint64_t wholeLength_ = 0;
  std::vector<HistoryRecord> latest_;
};

}  // namespace tolvarek
