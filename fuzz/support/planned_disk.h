#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doubles/chopped_file_system.h"
#include "doubles/fake_file_system.h"
#include "support/input_bytes.h"
#include "textio/error_number.h"
#include "textio/file_table.h"

namespace tolvarek {

// How a file is read: the lengths its reads are cut to, and the operations at which the drive is
// not ready (numbered from 1, the open).
struct ReadPlan {
  std::vector<std::size_t> Pieces;
  std::vector<std::uint64_t> NotReadyAt;
};

// The plan from the front of a fuzz input: four bytes of piece lengths (0 leaves a read whole),
// then two operation numbers (0 for none).
ReadPlan TakeReadPlan(InputBytes& input);

// One file on the in-memory disk, opened for input under number 1 and read by a plan. A read
// that meets a drive that is not ready is made again, as the error trap does when the sysop
// answers C, so a plan changes nothing that the reads give.
class PlannedDisk {
 public:
  static constexpr FileNumber kFile = 1;

  PlannedDisk(const ReadPlan& plan, std::string_view bytes);

  FileTable& Files() { return files_; }
  std::uint64_t Position() const { return files_.MarkInput(kFile).Offset; }

  // Runs a read until the drive lets it through; the number of the error it raises, 0 for none.
  template <typename Read>
  int ErrorOfRetried(Read&& read) {
    for (;;) {
      try {
        read();
        return 0;
      } catch (const ErrorCondition& error) {
        if (error.Number() != ErrorNumber::DiskNotReady) return error.Code();
      }
    }
  }

 private:
  FakeFileSystem disk_;
  ChoppedFileSystem chopped_;
  FileTable files_;
};

// The file to read, from the rest of a fuzz input: a byte that asks for a long run when its bits
// 0 to 4 are all set, a byte that places it, then the bytes of the file. The run is of 32,764 to
// 32,771 bytes "x" (the length from bits 5 to 7), put into the bytes at the place (modulo their
// length plus one), so that a line or field can come just short of the longest text or just
// beyond it; the plan's pieces are then made longer, so that the run is not read a byte a time.
// Only one input in 32 has a run: reading one costs as much as reading a thousand short files.
std::string TakeFileBytes(InputBytes& input, ReadPlan& plan);

}  // namespace tolvarek
