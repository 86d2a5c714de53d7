/*
 * Turns the arguments into a CommandLineAnswer that says what to do without doing it: text to
 * print, a refusal, or an action with its values. AnswerCommandLine deals with a lone request for
 * help or the version first, then reads the arguments from left to right against the list from
 * ValueOptionsOf, whose entries point into the answer being filled. Faults are noted during that
 * pass, and the rules that tie options together are checked after it. The usage text and the
 * parser both take the outputs' options from kOutputs, so they stay in step.
 */
#include "run/command_line.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "version.h"

namespace tolvarek {

namespace {

// The usage is kept in pieces because the outputs' options go in between. This piece has no line
// end, since Usage continues the line with the options in brackets.
constexpr std::string_view kUsageBefore = "Usage: tolvarek";
constexpr std::string_view kUsageOfSetup =
    "       tolvarek --check [the outputs' options]\n"
    "       tolvarek --setup [--board-name NAME] [--node-number NODE]\n"
    "                [--bulletin-base PATH] [--work-dir PATH] [--log-handling 0|2]\n"
    "                [--date MM-DD-YYYY]\n"
    "       tolvarek --help | --version\n"
    "\n"
    "Run it in the board's directory, which it takes as drive C:.\n"
    "It reads the five settings of tolvarek.def (DOS line ends, CR LF) and the date\n"
    "in tolvarek.dte, tallies CALLERS.LOG in the work directory by keyword, writes\n"
    "the colour (.CLR) and plain (.BBS) bulletins, moves the log into CALLBACK.LOG\n"
    "(unless the fifth setting is 2) and stores today's date in tolvarek.dte.\n"
    "\n";
constexpr std::string_view kUsageOfOutputs =
    "Each FILE is a path of this system (often outside the board), written by a run\n"
    "that has done everything else, in this order; they are the only files outside\n"
    "the board that are ever written.\n";
constexpr std::string_view kUsageAfter =
    "  --check      say what a run would do now and what keeps it from it, with\n"
    "               the cure of each problem, changing nothing; the exit status is\n"
    "               the one a run would end with (the outputs' options may be given\n"
    "               too)\n"
    "  --setup      set up the board in this directory: ask on the terminal for\n"
    "               the five settings, the current ones kept with Enter, or take\n"
    "               those given as options and keep the others; make the folders\n"
    "               that are missing, write tolvarek.def and, where there is none,\n"
    "               tolvarek.dte with today's date (or the --date given)\n"
    "An option's value follows it, as the next argument or after = (--html=FILE).\n"
    "\n"
    "Exit status: 0 when the run completed, 2 for a bad command line or a value\n"
    "--setup refuses, otherwise the number of the error that ended the run (53 file\n"
    "not found, 64 bad file name, 71 drive not ready, 76 path not found, 62 input\n"
    "past end of file, ...).\n";
// Matches the indent typed by hand in kUsageAfter, where the help of --check also starts after 15
// characters.
constexpr std::size_t kOptionColumn = 15;
// Every output's role begins with it ("the web page").
constexpr std::string_view kArticle = "the ";

// The usage, its outputs' options from the table of outputs.
std::string Usage() {
  // One pass builds both parts: options for the first line of the usage, help for the list further
  // down.
  std::string options;
  std::string help;
  for (const Output& output : kOutputs) {
    // An output without an option can't be named on the command line; ValueOptionsOf passes over
    // it in the same way.
    if (output.Option.empty()) continue;
    const std::string option = std::string(output.Option) + " " + std::string(output.ValueName);
    options += " [" + option + "]";
    // An option too long for its column has its help from the next line.
    const std::string label = "  " + option;
    // The label must be shorter than the column so that a space remains before the help. "  --html
    // FILE" has 13 characters and gets two spaces, while "  --history FILE" has 16 and sends its
    // help to the next line.
    std::string lines = label.size() < kOptionColumn
                            ? label + std::string(kOptionColumn - label.size(), ' ')
                            : label + "\n" + std::string(kOptionColumn, ' ');
    for (const char c : output.OptionHelp) {
      lines.push_back(c);
      if (c == '\n') lines.append(kOptionColumn, ' ');
    }
    help += lines + "\n";
  }
  return std::string(kUsageBefore) + options + "\n" + std::string(kUsageOfSetup) +
         std::string(kUsageOfOutputs) + help + std::string(kUsageAfter);
}

constexpr std::string_view kSetupOption = "--setup";
constexpr std::string_view kCheckOption = "--check";

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "/?";
}

bool IsVersion(std::string_view argument) {
  return argument == "--version";
}

// What and ExitStatus keep their defaults, Answer and 0, so the caller has text to print and
// nothing to run.
CommandLineAnswer Printed(std::string output) {
  CommandLineAnswer answer;
  answer.Output = std::move(output);
  return answer;
}

// Starts from a new answer, so values read before the fault are not passed on. The fault lands in
// the middle of a sentence and therefore carries no full stop.
CommandLineAnswer Refused(const std::string& fault) {
  CommandLineAnswer answer;
  answer.ExitStatus = kBadCommandLine;
  answer.Error = "tolvarek: " + fault +
                 "; run it in the board's directory with no arguments or with the options "
                 "that --help lists\n";
  return answer;
}

// An option and its value as one argument: "--html=FILE".
struct Word {
  std::string_view Name;
  std::optional<std::string_view> Value;
};

// Parts at the first equals sign, so --html=a=b.html gives --html and a=b.html. --html= gives a
// value that is present but empty, which differs from having none, where the next argument is
// taken instead. An argument without the leading -- stays whole. The parts are views and last as
// long as the argument's text.
Word Split(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (!argument.starts_with("--") || equals == std::string_view::npos) return {argument, {}};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// An option that takes a value, and where the value goes.
struct ValueOption {
  std::string Name;
  // Points into the answer. Finding it already set is how a repeated option is recognised.
  std::optional<std::string>* Value;
  std::string Missing;  // what is wrong when it has none
};

// The entries hold addresses inside outputs and setup, so both must stay in place while the list
// is in use.
std::vector<ValueOption> ValueOptionsOf(OutputPaths& outputs, SetupRequest& setup) {
  std::vector<ValueOption> options;
  // The paths run parallel to kOutputs, so a row that is passed over still keeps its index.
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    if (kOutputs[i].Option.empty()) continue;
    const std::string name(kOutputs[i].Option);
    options.push_back(
        {name, &outputs[i],
         name + " needs the name of the " + std::string(kOutputs[i].FileNoun) + "'s file"});
  }
  options.push_back({std::string(kDateOption), &setup.Date, "--date needs a date, MM-DD-YYYY"});
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::string name = SettingOption(static_cast<SettingField>(i));
    options.push_back({name, &setup.Values[i], name + " needs a value"});
  }
  return options;
}

// The first of --setup's own options that is given.
std::optional<std::string> FirstSetupOptionGiven(const SetupRequest& setup) {
  // Goes by the order of the settings, not the order typed: --date=X --work-dir Y without --setup
  // is refused on account of --work-dir.
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (setup.Values[i]) return SettingOption(static_cast<SettingField>(i));
  }
  if (setup.Date) return std::string(kDateOption);
  return std::nullopt;
}

}  // namespace

bool SetupRequest::GivesValues() const {
  return FirstSetupOptionGiven(*this).has_value();
}

std::string SettingOption(SettingField field) {
  // The first dash is put in here and the second comes from the capital that starts the name:
  // BoardName adds "-board" and then "-name", giving --board-name. A name that began with a small
  // letter would get one dash.
  std::string option = "-";
  for (const char c : SettingName(field)) {
    // The casts are needed because isupper and tolower have undefined behaviour for negative
    // values other than EOF, which a plain char may hold.
    if (std::isupper(static_cast<unsigned char>(c)) != 0) option.push_back('-');
    option.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return option;
}

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1 && IsHelp(arguments.front()))
    return Printed(Usage() + "See " + kManualName + ".\n");
  if (arguments.size() == 1 && IsVersion(arguments.front()))
    return Printed(std::string("tolvarek ") + kVersion + "\n");
  // The first argument not understood is named before what is wrong with those that are.
  CommandLineAnswer answer;
  const std::vector<ValueOption> valueOptions = ValueOptionsOf(answer.Outputs, answer.Setup);
  bool setup = false;
  bool check = false;
  // Holds the first fault found. Reading goes on after it because an unknown argument further
  // right takes precedence: --setup --setup extra is refused for extra.
  std::string fault;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const Word word = Split(arguments[at]);
    const auto option = std::find_if(valueOptions.begin(), valueOptions.end(),
                                     [&](const ValueOption& o) { return o.Name == word.Name; });
    if (option != valueOptions.end()) {
      std::optional<std::string_view> value = word.Value;
      // The next argument is the value whatever it looks like, so --html --help names a file
      // called --help. Moving the index on keeps it from being read again as an option.
      if (!value && at + 1 < arguments.size()) value = arguments[++at];
      const bool given = value && !value->empty();
      // Tested before the missing value, so --html a.html --html is reported as given twice.
      if (fault.empty() && *option->Value) fault = option->Name + " is given twice";
      if (fault.empty() && !given) fault = option->Missing;
      if (given && !*option->Value) *option->Value = std::string(*value);
    } else if (word.Value) {
      // Either an option that takes no value was given one, as in --setup=yes, or the name is
      // unknown, as in --colour=blue. The argument is quoted whole in both cases.
      return Refused("unknown argument '" + std::string(arguments[at]) + "'");
    } else if (word.Name == kSetupOption) {
      if (fault.empty() && setup) fault = "--setup is given twice";
      setup = true;
    } else if (word.Name == kCheckOption) {
      if (fault.empty() && check) fault = "--check is given twice";
      check = true;
    } else if (IsHelp(word.Name) || IsVersion(word.Name)) {
      if (fault.empty()) fault = "--help and --version stand alone";
    } else {
      return Refused("unknown argument '" + std::string(arguments[at]) + "'");
    }
  }
  // The checks from here on wait for the end of the loop because --setup may come after the
  // options it forbids or allows.
  for (std::size_t i = 0; i < kOutputs.size(); ++i) {
    if (fault.empty() && setup && answer.Outputs[i])
      fault = "--setup writes no " + std::string(kOutputs[i].Role.substr(kArticle.size())) +
              "; drop " + std::string(kOutputs[i].Option);
  }
  // This applies with --check as well, which takes the outputs' options but none of these.
  if (const std::optional<std::string> alone = FirstSetupOptionGiven(answer.Setup);
      fault.empty() && !setup && alone) {
    fault = *alone + " is an option of --setup";
  }
  if (fault.empty() && setup && check) fault = "--setup and --check go one at a time";
  if (!fault.empty()) return Refused(fault);
  answer.What = setup   ? CommandLineAnswer::Action::SetUp
                : check ? CommandLineAnswer::Action::Check
                        : CommandLineAnswer::Action::RunReport;
  return answer;
}

}  // namespace tolvarek
