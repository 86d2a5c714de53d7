#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tolvarek {

// What the command line asks for. The report itself takes no arguments; these exist so a sysop
// who types --help gets help instead of a run that moves the caller log away.
struct CommandLineAnswer {
  bool RunReport = false;
  int ExitStatus = 0;
  std::string Output;  // for standard output
  std::string Error;   // for standard error
};

inline constexpr int kBadCommandLine = 2;

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments);

}  // namespace tolvarek
