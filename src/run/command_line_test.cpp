/*
 * Feeds argument lists to AnswerCommandLine and checks the answer it returns, so no report or
 * setup is run. Answer lets a test write its arguments as a braced list, and PathOf finds an
 * output's path by the name of its option. Accepted lines are judged by the action and the values
 * stored, refused ones by the exit status and the full error text. The help is tested for content
 * and layout, because part of it is put together from the table of outputs.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace tolvarek {
namespace {

CommandLineAnswer Answer(std::vector<std::string_view> arguments) {
  // The vector converts to a span that is valid for this call. The answer holds strings of its
  // own, so a test may read it after the arguments are gone.
  return AnswerCommandLine(arguments);
}

using Action = CommandLineAnswer::Action;

// The path the command line gives an output by its option.
const std::optional<std::string>& PathOf(const CommandLineAnswer& answer, std::string_view option) {
  // Finding the index by option keeps the tests independent of the order of the outputs. The
  // reference points into the answer and must not outlive it.
  return answer.Outputs[OutputRow(option)];
}

TEST(AnswerCommandLine, NoArgumentsRunsTheReport) {
  const CommandLineAnswer answer = Answer({});
  EXPECT_EQ(answer.What, Action::RunReport);
  // An output outside the board is left unset unless its option is given.
  for (const std::optional<std::string>& path : answer.Outputs) EXPECT_FALSE(path);
  EXPECT_FALSE(answer.Setup.GivesValues());
  EXPECT_EQ(answer.ExitStatus, 0);
}

TEST(AnswerCommandLine, HtmlNamesTheWebPage) {
  // A name that looks like an option, a lone dash and bytes beyond ASCII must come through
  // unchanged, since the parser gives a value no meaning of its own.
  for (std::string_view page : {"/srv/www/callers.html", "--help", "-", "caf\xc3\xa9.html"}) {
    // Needs a string that outlives the call, because the argument list holds just a view of it.
    const std::string joined = "--html=" + std::string(page);
    // The value as the next argument and the value after an equals sign have to give the same
    // answer.
    for (const auto& arguments :
         {std::vector<std::string_view>{"--html", page}, std::vector<std::string_view>{joined}}) {
      const CommandLineAnswer answer = Answer(arguments);
      EXPECT_EQ(answer.What, Action::RunReport) << page;
      EXPECT_EQ(PathOf(answer, "--html"), std::string(page));
      EXPECT_EQ(answer.Error, "");
    }
  }
  // Only the first equals sign parts the option from its value.
  EXPECT_EQ(PathOf(Answer({"--html=a=b.html"}), "--html"), "a=b.html");
}

// Each option is named after its setting; a value follows it or an equals sign, and may be
// anything, an option's name too.
TEST(AnswerCommandLine, SetupTakesTheSettingsByTheirNames) {
  EXPECT_EQ(SettingOption(SettingField::BoardName), "--board-name");
  EXPECT_EQ(SettingOption(SettingField::NodeNumber), "--node-number");
  EXPECT_EQ(SettingOption(SettingField::BulletinBase), "--bulletin-base");
  EXPECT_EQ(SettingOption(SettingField::WorkDir), "--work-dir");
  EXPECT_EQ(SettingOption(SettingField::LogHandling), "--log-handling");

  const CommandLineAnswer asking = Answer({"--setup"});
  EXPECT_EQ(asking.What, Action::SetUp);
  EXPECT_FALSE(asking.Setup.GivesValues());

  // Mixes both ways of giving a value and puts --setup between the options, since its place makes
  // no difference. The comma and spaces in the board's name and the backslashes in the paths get
  // no special treatment.
  const CommandLineAnswer given =
      Answer({"--board-name", "Harbour Lights, Portsmouth", "--setup", "--node-number=01",
              "--bulletin-base", "c:\\bulletin\\callinfo", "--work-dir=c:\\work", "--log-handling",
              "2", "--date=12-22-2026"});
  EXPECT_EQ(given.What, Action::SetUp) << given.Error;
  // These stand in the order of SettingField, which is also the index into Values.
  const std::array<std::optional<std::string>, kSettingCount> values{
      "Harbour Lights, Portsmouth", "01", "c:\\bulletin\\callinfo", "c:\\work", "2"};
  EXPECT_EQ(given.Setup.Values, values);
  EXPECT_EQ(given.Setup.Date, "12-22-2026");
  EXPECT_TRUE(given.Setup.GivesValues());

  // --board-name takes --date as its text, so the parser doesn't see a --date option that lacks
  // its value.
  EXPECT_EQ(Answer({"--setup", "--board-name", "--date"}).Setup.Values[0], "--date");
  // A date by itself counts as given values, with all five settings absent.
  EXPECT_TRUE(Answer({"--setup", "--date", "01-01-2027"}).Setup.GivesValues());
}

TEST(AnswerCommandLine, HelpAndVersionTouchNothing) {
  for (std::string_view help : {"--help", "-h", "/?"}) {
    const CommandLineAnswer answer = Answer({help});
    EXPECT_EQ(answer.What, Action::Answer);
    EXPECT_EQ(answer.ExitStatus, 0);
    EXPECT_NE(answer.Output.find("Usage: tolvarek"), std::string::npos) << help;
    // This text comes from the table of outputs and the two beside it from fixed pieces, so the
    // test notices if either source is lost from the usage.
    EXPECT_NE(answer.Output.find("--html FILE"), std::string::npos) << help;
    EXPECT_NE(answer.Output.find("--setup [--board-name NAME]"), std::string::npos) << help;
  }
  // A search with rfind from 0 can match at the very start alone, so this checks the beginning of
  // the text and leaves the rest of the version open.
  EXPECT_EQ(Answer({"--version"}).Output.rfind("tolvarek 1.", 0), 0u);
}

// Each output's option stands apart from its help, however long, and no line reaches the last
// column of an 80-column terminal, where it would wrap on some.
TEST(AnswerCommandLine, TheHelpOfEachOutputStandsApart) {
  const std::string help = Answer({"--help"}).Output;
  for (const std::string_view option : {"--history FILE", "--json FILE", "--html FILE"}) {
    // The line end and two spaces single out the entry in the list. The same option also stands in
    // brackets on the first line of the usage, where a plain search would find it earlier.
    const std::size_t at = help.find("\n  " + std::string(option));
    ASSERT_NE(at, std::string::npos) << option;
    // The 3 steps over the line end and the two spaces, so the first test looks at the character
    // right after the option: a space for --html FILE, a line end for --history FILE, which is too
    // long for its column. The second test makes sure that the text goes on beyond it.
    EXPECT_TRUE(std::isspace(help[at + 3 + option.size()]) && help[at + 4 + option.size()] != 0)
        << option;
  }
  // Each turn measures one line without its line end, so 79 characters pass and 80 fail.
  for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
       start = end + 1)
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

TEST(AnswerCommandLine, AnythingElseIsRefusedWithStatus2) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view fault;
  };
  // Some rows settle which fault wins: --help extra is refused for the unknown argument although
  // --help came first, and --html a.html --html is given twice rather than short of a value. An
  // empty value, after the equals sign or as its own argument, is treated as a missing one.
  const Case cases[] = {
      {{"-x"}, "unknown argument '-x'"},
      {{"CALLERS.LOG"}, "unknown argument 'CALLERS.LOG'"},
      {{"--help", "extra"}, "unknown argument 'extra'"},
      {{"--html", "a.html", "extra"}, "unknown argument 'extra'"},
      {{"--html="}, "--html needs the name of the page's file"},
      {{"--html=a.html", "--html", "b.html"}, "--html is given twice"},
      {{"--setup=yes"}, "unknown argument '--setup=yes'"},
      {{"--help=me"}, "unknown argument '--help=me'"},
      {{"--colour=blue"}, "unknown argument '--colour=blue'"},
      {{"--setup", "--setup"}, "--setup is given twice"},
      {{"--setup", "--html", "a.html"}, "--setup writes no web page; drop --html"},
      {{"--setup", "--help"}, "--help and --version stand alone"},
      {{"--work-dir", "c:\\work"}, "--work-dir is an option of --setup"},
      {{"--html", "a.html", "--date=12-22-2026"}, "--date is an option of --setup"},
      {{"--setup", "--node-number"}, "--node-number needs a value"},
      {{"--setup", "--board-name="}, "--board-name needs a value"},
      {{"--setup", "--date"}, "--date needs a date, MM-DD-YYYY"},
      {{"--setup", "--log-handling", "0", "--log-handling=2"}, "--log-handling is given twice"},
      {{"--html"}, "--html needs the name of the page's file"},
      {{"--html", ""}, "--html needs the name of the page's file"},
      {{"--html", "a.html", "--html", "b.html"}, "--html is given twice"},
      {{"--html", "a.html", "--html", "a.html"}, "--html is given twice"},
      {{"--html", "a.html", "--html"}, "--html is given twice"},
      // Each is known; together they are one too many.
      {{"--help", "--version"}, "--help and --version stand alone"},
      {{"--version", "--version"}, "--help and --version stand alone"},
      {{"--html", "a.html", "--version"}, "--help and --version stand alone"},
  };
  for (const Case& c : cases) {
    const CommandLineAnswer answer = Answer(c.arguments);
    // Even when the line holds a known option such as --setup, the action stays Answer, so a
    // refused line starts nothing.
    EXPECT_EQ(answer.What, Action::Answer) << c.fault;
    EXPECT_EQ(answer.ExitStatus, kBadCommandLine);
    EXPECT_TRUE(answer.Output.empty());
    // The whole text is compared, so new wording in Refused has to be repeated here.
    EXPECT_EQ(answer.Error, "tolvarek: " + std::string(c.fault) +
                                "; run it in the board's directory with no arguments or with "
                                "the options that --help lists\n");
  }
}

}  // namespace
}  // namespace tolvarek
