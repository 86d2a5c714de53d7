// The whole-line read of the caller log over arbitrary bytes: the file is read as the two passes
// and the archive step read it (an end-of-file test before every line), in pieces of fuzzed
// lengths and with the drive failing and retried at fuzzed operations, and every line is checked
// against the line rules. A line beyond the longest text is error 5 and leaves the file where it
// stood; a read at the end is error 62.
//
// Input: the read plan (TakeReadPlan), then the file (TakeFileBytes).

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/fuzz_check.h"
#include "support/input_bytes.h"
#include "support/planned_disk.h"
#include "support/reference_lines.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

void CheckLineReads(InputBytes& input) {
  ReadPlan plan = TakeReadPlan(input);
  const std::string bytes = TakeFileBytes(input, plan);
  PlannedDisk disk(plan, bytes);
  FileTable& files = disk.Files();

  std::string line;
  for (const std::string& expected : ReferenceLines(bytes)) {
    bool atEnd = true;
    Expect(disk.ErrorOfRetried([&] { atEnd = files.AtEndOfFile(PlannedDisk::kFile); }) == 0,
           "the end-of-file test fails");
    Expect(!atEnd, "the end-of-file test says true before the last line");
    const std::uint64_t before = disk.Position();
    const int error = disk.ErrorOfRetried([&] { files.ReadLine(PlannedDisk::kFile, line); });
    if (expected.size() > kMaxTextLength) {
      Expect(error == 5, "a line beyond the longest text is not error 5");
      Expect(disk.Position() == before, "a line read that failed moved the file");
      return;
    }
    Expect(error == 0, "a line read fails");
    Expect(line == expected, "a line differs from the line rules");
  }
  bool atEnd = false;
  Expect(disk.ErrorOfRetried([&] { atEnd = files.AtEndOfFile(PlannedDisk::kFile); }) == 0 && atEnd,
         "the end-of-file test says false after the last line");
  Expect(disk.ErrorOfRetried([&] { files.ReadLine(PlannedDisk::kFile, line); }) == 62,
         "a line read at the end is not error 62");
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::InputBytes input(data, size);
  tolvarek::CheckLineReads(input);
  return 0;
}
