#include "files/history_file.h"

#include <algorithm>
#include <utility>

#include "files/history_damage.h"
#include "files/history_tail.h"
#include "textio/error_number.h"
#include "textio/file_error.h"

namespace tolvarek {

namespace {

// The end of the file read at first: 365 records of the usual length (80 bytes) take 29 KiB.
constexpr std::size_t kFirstTail = 32 * 1024;

}  // namespace

// A file that is no history is told as a file access error.
template <typename Step>
decltype(auto) HistoryFile::Checked(Step&& step) const {
  try {
    return std::forward<Step>(step)();
  } catch (const HistoryDamage& damage) {
    Raise(ErrorNumber::PathFileAccessError,
          HostDetail{shown_, std::string(kNoHistoryOperation), damage.Description()});
  }
}

// Whatever the access, a refusal is told as one of opening to add, as a run tells it.
HistoryFile::HistoryFile(GrowingFiles& files, const std::string& hostPath, std::size_t latest,
                         GrowingAccess access)
    : shown_(files.AbsolutePath(hostPath)), most_(latest) {
  const auto shown = [this] { return shown_; };
  file_ = CallRaisingRefusal(FileOperation::OpenOutput, shown,
                             [&] { return files.Open(hostPath, access); });
  if (!file_) return;
  CallRaisingRefusal(FileOperation::Read, shown, [&] {
    size_ = file_->Size();
    const std::string start = file_->First(HistoryHeaderLine().size());
    const std::size_t headerLength = Checked([&] { return HistoryHeaderLength(start); });
    if (headerLength > 0) ReadLatest(headerLength);
  });
}

// From the end, reading twice as much each time, until the bytes read hold enough records or
// reach the header.
void HistoryFile::ReadLatest(std::uint64_t headerLength) {
  const std::uint64_t records = size_ - headerLength;
  std::uint64_t want = std::min<std::uint64_t>(records, kFirstTail);
  for (;;) {
    const std::string tail = file_->Last(static_cast<std::size_t>(want));
    const std::uint64_t offset = size_ - tail.size();
    const bool atLineStart = offset == headerLength;
    std::vector<HistoryRecord> found =
        Checked([&] { return RecordsOfHistoryTail(tail, offset, atLineStart); });
    if (atLineStart || (!found.empty() && found.size() >= most_)) {
      wholeLength_ = offset + WholeLinesLength(tail);
      const std::size_t keep = std::min(found.size(), most_);
      latest_.assign(std::make_move_iterator(found.end() - static_cast<std::ptrdiff_t>(keep)),
                     std::make_move_iterator(found.end()));
      return;
    }
    want = std::min(records, want * 2);
  }
}

void HistoryFile::Add(const HistoryRecord& record, std::vector<std::string>& messages) {
  const auto shown = [this] { return shown_; };
  if (size_ > wholeLength_) {
    CallRaisingRefusal(FileOperation::Write, shown, [&] { file_->CutTo(wholeLength_); });
    const std::uint64_t cut = size_ - wholeLength_;
    messages.push_back(shown_ + ": its last " +
                       (cut == 1 ? "byte was" : std::to_string(cut) + " bytes were") +
                       " a line cut short (by a power failure or a failed run); " +
                       (cut == 1 ? "it was" : "they were") + " cut away");
    size_ = wholeLength_;
  }
  const std::string line =
      (wholeLength_ == 0 ? HistoryHeaderLine() : std::string()) + HistoryLineOf(record);
  // A line not added whole is taken back, so that the next run finds no line cut short.
  const auto takeBack = [&] {
    try {
      file_->CutTo(wholeLength_);
    } catch (const DosFault&) {
    }
  };
  std::size_t written = 0;
  try {
    written = file_->Append(line);
  } catch (const DosFault& fault) {
    takeBack();
    RaiseRefusal(FileOperation::Write, fault, shown_);
  }
  if (written < line.size()) {
    takeBack();
    Raise(ErrorNumber::DiskFull, HostDetail{shown_, "cannot write", file_->ShortWriteCause()});
  }
  size_ = wholeLength_ = wholeLength_ + line.size();
  latest_.push_back(record);
  if (latest_.size() > most_) latest_.erase(latest_.begin());
}

}  // namespace tolvarek
