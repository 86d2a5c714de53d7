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
  const std::vector<std::vector<std::string_view>> refused = {
      {"-x"}, {"CALLERS.LOG"}, {"--help", "extra"}, {"--version", "--help"}};
  for (const auto& arguments : refused) {
    const CommandLineAnswer answer = Answer(arguments);
    EXPECT_FALSE(answer.RunReport);
    EXPECT_EQ(answer.ExitStatus, kBadCommandLine);
    EXPECT_TRUE(answer.Output.empty());
    EXPECT_NE(answer.Error.find("unknown argument"), std::string::npos);
  }
  EXPECT_NE(Answer({"-x"}).Error.find("'-x'"), std::string::npos);
  EXPECT_NE(Answer({"--help", "extra"}).Error.find("'extra'"), std::string::npos);
}

}  // namespace
}  // namespace tolvarek
