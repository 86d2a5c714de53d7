// The keyword test of caller-log lines over arbitrary lines, one classifier for all of them as in
// the tally's pass. The counts and the FromDate are checked against the rule done the slow way:
// a line counts once for every keyword found anywhere in its upper-cased copy, and a line holding
// ">>>" makes its columns 49 to 56 the FromDate.
//
// Input: one byte that stretches the first line to the longest text when its bits 0 to 4 are all
// set (spaces put before it when bit 5 is set too, else after it), then the lines, each ended by
// a CR.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "files/counters.h"
#include "run/classify_line.h"
#include "support/fuzz_check.h"
#include "support/input_bytes.h"
#include "textio/text.h"

namespace tolvarek {
namespace {

constexpr std::size_t kDateColumn = 49;
constexpr std::size_t kDateLength = 8;
constexpr std::uint8_t kStretchAsked = 0x1f;
constexpr std::uint8_t kSpacesFirst = 0x20;

void ReferenceClassify(std::string_view line, CallTally& tally) {
  const std::string upper = UpperCase(line);
  const auto holds = [&](std::string_view keyword) {
    return upper.find(keyword) != std::string::npos;
  };
  if (holds(">>>")) {
    tally.FromDate = line.size() < kDateColumn ? "" : line.substr(kDateColumn - 1, kDateLength);
  }
  tally.Calls += holds("CALLER");
  tally.Uploads += holds("UPLOADED");
  tally.Downloads += holds("DOWNLOADED");
  tally.Comments += holds("COMMENT");
  tally.Pages += holds("CHAT");
  tally.BulletinsRead += holds("BULLETIN");
  tally.MessagesWritten += holds("MSG");
  tally.MessagesDeleted += holds("DELETED");
  tally.DoorsUsed += holds("EXECUTED");
  tally.LocalLogons += holds("LOCAL LOG ON");
}

std::string Stretched(std::string line, bool spacesFirst) {
  const std::size_t spaces = kMaxTextLength - line.size();
  if (spacesFirst) return std::string(spaces, ' ') + line;
  return line + std::string(spaces, ' ');
}

void CheckClassifier(InputBytes& input) {
  const std::uint8_t shape = input.TakeByte();
  bool stretchNext = (shape & kStretchAsked) == kStretchAsked;
  const bool spacesFirst = (shape & kSpacesFirst) != 0;
  static LineClassifier classifier;
  CallTally tally;
  CallTally expected;
  while (!input.Rest().empty()) {
    std::string line(input.TakeUpTo("\r"));
    line.resize(std::min(line.size(), kMaxTextLength));
    if (stretchNext) line = Stretched(std::move(line), spacesFirst);
    stretchNext = false;
    classifier.ClassifyLine(line, tally);
    ReferenceClassify(line, expected);
    Expect(tally == expected, "a line is counted otherwise than by its keywords");
  }
}

}  // namespace
}  // namespace tolvarek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolvarek::InputBytes input(data, size);
  tolvarek::CheckClassifier(input);
  return 0;
}
