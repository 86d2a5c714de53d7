#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvarek {
namespace {

CommandLineAnswer Answer(std::vector<std::string_view> arguments) {
  return AnswerCommandLine(arguments);
}

TEST(AnswerCommandLine, NoArgumentsRunsTheReport) {
  const CommandLineAnswer answer = Answer({});
  EXPECT_TRUE(answer.RunReport);
  EXPECT_FALSE(answer.WebPage);
  EXPECT_EQ(answer.ExitStatus, 0);
}

TEST(AnswerCommandLine, HtmlNamesTheWebPage) {
  for (std::string_view page : {"/srv/www/callers.html", "--help", "-", "caf\xc3\xa9.html"}) {
    const CommandLineAnswer answer = Answer({"--html", page});
    EXPECT_TRUE(answer.RunReport) << page;
    EXPECT_EQ(answer.WebPage, std::string(page));
    EXPECT_EQ(answer.Error, "");
  }
}

TEST(AnswerCommandLine, HelpAndVersionTouchNothing) {
  for (std::string_view help : {"--help", "-h", "/?"}) {
    const CommandLineAnswer answer = Answer({help});
    EXPECT_FALSE(answer.RunReport);
    EXPECT_EQ(answer.ExitStatus, 0);
    EXPECT_NE(answer.Output.find("Usage: tolvarek"), std::string::npos) << help;
    EXPECT_NE(answer.Output.find("--html FILE"), std::string::npos) << help;
  }
  EXPECT_EQ(Answer({"--version"}).Output.rfind("tolvarek 1.", 0), 0u);
}

TEST(AnswerCommandLine, AnythingElseIsRefusedWithStatus2) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view fault;
  };
  const Case cases[] = {
      {{"-x"}, "unknown argument '-x'"},
      {{"CALLERS.LOG"}, "unknown argument 'CALLERS.LOG'"},
      {{"--help", "extra"}, "unknown argument 'extra'"},
      {{"--html", "a.html", "extra"}, "unknown argument 'extra'"},
      {{"--html=a.html"}, "unknown argument '--html=a.html'"},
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
    EXPECT_FALSE(answer.RunReport) << c.fault;
    EXPECT_EQ(answer.ExitStatus, kBadCommandLine);
    EXPECT_TRUE(answer.Output.empty());
    EXPECT_EQ(answer.Error, "tolvarek: " + std::string(c.fault) +
                                "; run it in the board's directory with no arguments or with "
                                "--html FILE, or see --help\n");
  }
}

}  // namespace
}  // namespace tolvarek
