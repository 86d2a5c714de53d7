// The field reads of the settings and the date file, and the line read beside them, over
// arbitrary bytes: a fuzzed sequence of text fields, integer fields, lines and end-of-file tests
// is read once straight and once in pieces of fuzzed lengths with the drive failing and retried
// at fuzzed operations. Both must give the same values and the same error, at the same place;
// every read that succeeds takes at least one byte, one that fails leaves the file where it
// stood, and no text read holds a NUL or outgrows the longest text.
//
// Input: the read plan (TakeReadPlan), four bytes of schedule (two bits a read, from the low bits
// up: text field, integer field, line, end-of-file test; it repeats after sixteen reads), one
// then the file (TakeFileBytes).

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "support/fuzz_check.h"
#include "support/input_bytes.h"
#include "support/planned_disk.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

constexpr int kReadsInSchedule = 16;

enum class Read { TextField, IntegerField, Line, EndTest };

// What one read gave: a text, an integer, the end-of-file answer, or the error it raised.
struct Outcome {
  std::variant<std::string, std::int16_t, bool> Value;
  int Error = 0;
  std::uint64_t PositionAfter = 0;
  bool operator==(const Outcome&) const = default;
};

void CheckText(const std::string& text) {
  Expect(text.size() <= kMaxTextLength, "a text read is longer than the longest text");
  Expect(text.find('\0') == std::string::npos, "a text read holds a NUL");
}

Outcome ReadOnce(PlannedDisk& disk, Read read) {
  FileTable& files = disk.Files();
  constexpr FileNumber kFile = PlannedDisk::kFile;
  Outcome outcome;
  const std::uint64_t before = disk.Position();
  outcome.Error = disk.ErrorOfRetried([&] {
    switch (read) {
      case Read::TextField:
        outcome.Value = files.ReadTextField(kFile);
        break;
      case Read::IntegerField:
        outcome.Value = files.ReadIntegerField(kFile);
        break;
      case Read::Line: {
        std::string line;
        files.ReadLine(kFile, line);
        outcome.Value = std::move(line);
        break;
      }
      case Read::EndTest:
        outcome.Value = files.AtEndOfFile(kFile);
        break;
    }
  });
  outcome.PositionAfter = disk.Position();
  if (outcome.Error != 0) {
    Expect(outcome.PositionAfter == before, "a read that failed moved the file");
  } else if (read == Read::EndTest) {
    Expect(outcome.PositionAfter == before, "the end-of-file test moved the file");
  } else {
    Expect(outcome.PositionAfter > before, "a read that succeeded took no byte");
    if (const auto* text = std::get_if<std::string>(&outcome.Value)) CheckText(*text);
  }
  return outcome;
}

// Every read of the schedule until one fails, the end-of-file test says true, or a whole round
// of the schedule is end tests that take nothing.
std::vector<Outcome> ReadAll(PlannedDisk& disk, std::uint32_t schedule) {
  std::vector<Outcome> outcomes;
  std::uint64_t roundStart = disk.Position();
  for (std::size_t i = 0;; ++i) {
    const auto read = static_cast<Read>((schedule >> (2 * (i % kReadsInSchedule))) & 3u);
    outcomes.push_back(ReadOnce(disk, read));
    const Outcome& last = outcomes.back();
    if (last.Error != 0) return outcomes;
    if (const bool* atEnd = std::get_if<bool>(&last.Value); atEnd && *atEnd) return outcomes;
    if (i % kReadsInSchedule == kReadsInSchedule - 1) {
      if (disk.Position() == roundStart) return outcomes;
      roundStart = disk.Position();
    }
  }
}

void CheckFieldReads(InputBytes& input) {
  ReadPlan plan = TakeReadPlan(input);
  std::uint32_t schedule = 0;
  for (int i = 0; i < 4; ++i) schedule |= std::uint32_t{input.TakeByte()} << (8 * i);
  const std::string bytes = TakeFileBytes(input, plan);

  PlannedDisk straight(ReadPlan{}, bytes);
  PlannedDisk planned(plan, bytes);
  Expect(ReadAll(straight, schedule) == ReadAll(planned, schedule),
         "reads in pieces or retried give other values than straight reads");
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::InputBytes input(data, size);
  tolvarek::CheckFieldReads(input);
  return 0;
}
