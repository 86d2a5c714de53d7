#include "run/command_line.h"

#include <utility>

#include "version.h"

namespace tolvarek {

namespace {

constexpr std::string_view kUsage =
    "Usage: tolvarek [--html FILE | --help | --version]\n"
    "\n"
    "Run it in the board's directory, which it takes as drive C:.\n"
    "It reads the five settings of tolvarek.def (DOS line ends, CR LF) and the date in\n"
    "tolvarek.dte, tallies CALLERS.LOG in the work directory by keyword, writes the\n"
    "colour (.CLR) and plain (.BBS) bulletins, moves the log into CALLBACK.LOG (unless\n"
    "the fifth setting is 2) and stores today's date in tolvarek.dte.\n"
    "\n"
    "  --html FILE  also write the colour bulletin as a web page to FILE, a path of\n"
    "               this system (often outside the board): the last thing a run does,\n"
    "               and only when everything else is done; the only file outside the\n"
    "               board that is ever written\n"
    "\n"
    "Exit status: 0 when the run completed, 2 for a bad command line, otherwise the\n"
    "number of the error that ended the run (53 file not found, 64 bad file name,\n"
    "71 drive not ready, 76 path not found, 62 input past end of file, ...).\n";

constexpr std::string_view kWebPageOption = "--html";

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "/?";
}

bool IsVersion(std::string_view argument) {
  return argument == "--version";
}

CommandLineAnswer Printed(std::string output) {
  return {
      .RunReport = false, .WebPage = {}, .ExitStatus = 0, .Output = std::move(output), .Error = {}};
}

CommandLineAnswer Refused(const std::string& fault) {
  return {.RunReport = false,
          .WebPage = {},
          .ExitStatus = kBadCommandLine,
          .Output = {},
          .Error = "tolvarek: " + fault +
                   "; run it in the board's directory with no arguments or with --html FILE, or "
                   "see --help\n"};
}

}  // namespace

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1 && IsHelp(arguments.front()))
    return Printed(std::string(kUsage) + "See " + kManualName + ".\n");
  if (arguments.size() == 1 && IsVersion(arguments.front()))
    return Printed(std::string("tolvarek ") + kVersion + "\n");
  // The first argument not understood is named before what is wrong with those that are.
  std::optional<std::string> webPage;
  std::string fault;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (argument == kWebPageOption) {
      const bool named = at + 1 < arguments.size() && !arguments[at + 1].empty();
      if (fault.empty() && webPage) fault = "--html is given twice";
      if (fault.empty() && !named) fault = "--html needs the name of the page's file";
      if (named && !webPage) webPage = arguments[at + 1];
      if (at + 1 < arguments.size()) ++at;
    } else if (IsHelp(argument) || IsVersion(argument)) {
      if (fault.empty()) fault = "--help and --version stand alone";
    } else {
      return Refused("unknown argument '" + std::string(argument) + "'");
    }
  }
  if (!fault.empty()) return Refused(fault);
  return {
      .RunReport = true, .WebPage = std::move(webPage), .ExitStatus = 0, .Output = {}, .Error = {}};
}

}  // namespace tolvarek
