#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvarek {

// The sample board's caller log, repeated to the given size at least: the line mix the
// microbenchmarks measure.
std::string SampleCallerLog(std::size_t atLeastBytes);
// Its lines without their line ends.
std::vector<std::string> SampleLogLines(std::string_view log);

}  // namespace tolvarek
