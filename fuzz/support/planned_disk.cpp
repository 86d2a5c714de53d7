/*
 * Turns a fuzz input into a read plan and a file, then opens that file on a fake disk.
 * TakeFileBytes comes after TakeReadPlan, since it takes the next bytes and may lengthen the
 * plan's pieces; the disk is built last, from both.
 */
#include "support/planned_disk.h"

#include "support/fuzz_check.h"

namespace tolvarek {

namespace {
constexpr std::string_view kFileName = "C:\\FUZZ.TXT";
constexpr int kPieceBytes = 4;
constexpr int kNotReadyBytes = 2;
constexpr std::uint8_t kRunAsked = 0x1f;
constexpr std::size_t kShortestRun = 32'764;
// An odd factor keeps the block ends of a file with a run off any fixed grid.
constexpr std::size_t kRunPieceFactor = 131;
}  // namespace

ReadPlan TakeReadPlan(InputBytes& input) {
  ReadPlan plan;
  for (int i = 0; i < kPieceBytes; ++i) {
    const std::size_t piece = input.TakeByte();
    plan.Pieces.push_back(piece == 0 ? kFileBlockSize : piece);
  }
  for (int i = 0; i < kNotReadyBytes; ++i) {
    if (const std::uint64_t operation = input.TakeByte(); operation != 0) {
      plan.NotReadyAt.push_back(operation);
    }
  }
  return plan;
}

PlannedDisk::PlannedDisk(const ReadPlan& plan, std::string_view bytes)
    : chopped_(disk_, plan.Pieces), files_(chopped_) {
  disk_.AddFile(kFileName, bytes);
  // Set before the open, which is operation 1 and so may itself be refused and retried.
  for (const std::uint64_t operation : plan.NotReadyAt) {
    disk_.FailOperations(operation, 1, DosFailure::DriveNotReady);
  }
  const int error = ErrorOfRetried([&] { files_.OpenFile(kFileName, kFile, FileMode::Input); });
  Expect(error == 0, "the file to read does not open");
}

std::string TakeFileBytes(InputBytes& input, ReadPlan& plan) {
  const std::uint8_t run = input.TakeByte();
  const std::uint8_t place = input.TakeByte();
  std::string bytes(input.Rest());
  if ((run & kRunAsked) != kRunAsked) return bytes;
  for (std::size_t& piece : plan.Pieces) piece *= kRunPieceFactor;
  // For run 0xff the shift gives 7, so 32,771 bytes; the plus one allows a place at the very end
  // and avoids modulo zero on an empty file.
  bytes.insert(place % (bytes.size() + 1), kShortestRun + (run >> 5), 'x');
  return bytes;
}

}  // namespace tolvarek
