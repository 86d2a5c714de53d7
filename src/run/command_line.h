#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tolvarek {

// What the command line asks for: the report, with the web page of the colour bulletin if
// --html names its file, or help or the version. --help exists so a sysop who types it gets help
// instead of a run that moves the caller log away.
struct CommandLineAnswer {
  bool RunReport = false;
  // The host path of the web page (UTF-8), outside the board as a rule.
  std::optional<std::string> WebPage;
  int ExitStatus = 0;
  std::string Output;  // for standard output
  std::string Error;   // for standard error
};

inline constexpr int kBadCommandLine = 2;

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments);

}  // namespace tolvarek
