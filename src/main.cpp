/*
 * Lets the command line choose between a printed answer, a setup, a check of the board and the
 * report run, and returns the exit status of the one chosen. A platform is opened, on the current
 * directory, only once the answer branch has been passed.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_platform.h"
#include "run/board_check.h"
#include "run/command_line.h"
#include "run/report_run.h"
#include "run/setup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = tolvarek::HostArguments(argc, argv);
  // These are views into the strings of arguments, which must therefore outlive words and stay
  // unchanged.
  const std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const tolvarek::CommandLineAnswer answer = tolvarek::AnswerCommandLine(words);
  if (answer.What == tolvarek::CommandLineAnswer::Action::Answer) {
    std::fputs(answer.Output.c_str(), stdout);
    std::fputs(answer.Error.c_str(), stderr);
    return answer.ExitStatus;
  }
  if (answer.What == tolvarek::CommandLineAnswer::Action::SetUp) {
    const std::unique_ptr<tolvarek::HostLinePlatform> host = tolvarek::OpenHostLinePlatform(".");
    return tolvarek::RunSetup(host->View(), answer.Setup);
  }
  if (answer.What == tolvarek::CommandLineAnswer::Action::Check) {
    const std::unique_ptr<tolvarek::HostLinePlatform> host = tolvarek::OpenHostLinePlatform(".");
    return tolvarek::CheckBoard(host->View(), answer.Outputs);
  }
  // Every action not returned above ends here; host stays in scope until RunReport has returned.
  const std::unique_ptr<tolvarek::HostPlatform> host = tolvarek::OpenHostPlatform(".");
  return tolvarek::RunReport(host->View(), answer.Outputs);
}
