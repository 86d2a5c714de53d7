#include "run/command_line.h"

#include <algorithm>
#include <utility>

#include "version.h"

namespace tolvarek {

namespace {

constexpr std::string_view kUsage =
    "Usage: tolvarek [--help | --version]\n"
    "\n"
    "Run it with no arguments in the board's directory, which it takes as drive C:.\n"
    "It reads the five settings of tolvarek.def (DOS line ends, CR LF) and the date in\n"
    "tolvarek.dte, tallies CALLERS.LOG in the work directory by keyword, writes the\n"
    "colour (.CLR) and plain (.BBS) bulletins, moves the log into CALLBACK.LOG (unless\n"
    "the fifth setting is 2) and stores today's date in tolvarek.dte.\n"
    "\n"
    "Exit status: 0 when the run completed, 2 for a bad command line, otherwise the\n"
    "number of the error that ended the run (53 file not found, 64 bad file name,\n"
    "71 drive not ready, 76 path not found, 62 input past end of file, ...).\n";

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "/?";
}

bool IsKnown(std::string_view argument) {
  return IsHelp(argument) || argument == "--version";
}

CommandLineAnswer Printed(std::string output) {
  return {.RunReport = false, .ExitStatus = 0, .Output = std::move(output), .Error = {}};
}

}  // namespace

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return {.RunReport = true, .ExitStatus = 0, .Output = {}, .Error = {}};
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && IsHelp(first))
    return Printed(std::string(kUsage) + "See " + kManualName + ".\n");
  if (arguments.size() == 1 && first == "--version")
    return Printed(std::string("tolvarek ") + kVersion + "\n");
  // Name the first argument not understood; when every one is known, there are too many.
  const auto notKnown = std::find_if_not(arguments.begin(), arguments.end(), IsKnown);
  const std::string fault = notKnown != arguments.end()
                                ? "unknown argument '" + std::string(*notKnown) + "'"
                                : std::string("it takes one argument at most");
  return {.RunReport = false,
          .ExitStatus = kBadCommandLine,
          .Output = {},
          .Error = "tolvarek: " + fault +
                   "; run it with no arguments in the board's directory, or see --help\n"};
}

}  // namespace tolvarek
