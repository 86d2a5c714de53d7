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
  EXPECT_EQ(answer.ExitStatus, 0);
}

TEST(AnswerCommandLine, HelpAndVersionTouchNothing) {
  for (std::string_view help : {"--help", "-h", "/?"}) {
    const CommandLineAnswer answer = Answer({help});
    EXPECT_FALSE(answer.RunReport);
    EXPECT_EQ(answer.ExitStatus, 0);
    EXPECT_NE(answer.Output.find("Usage: tolvarek"), std::string::npos) << help;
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
      // Each is known; together they are one too many.
      {{"--help", "--version"}, "it takes one argument at most"},
      {{"--version", "--version"}, "it takes one argument at most"},
  };
  for (const Case& c : cases) {
    const CommandLineAnswer answer = Answer(c.arguments);
    EXPECT_FALSE(answer.RunReport);
    EXPECT_EQ(answer.ExitStatus, kBadCommandLine);
    EXPECT_TRUE(answer.Output.empty());
    EXPECT_EQ(answer.Error, "tolvarek: " + std::string(c.fault) +
                                "; run it with no arguments in the board's directory, or see "
                                "--help\n");
  }
}

}  // namespace
}  // namespace tolvarek
