#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/outputs.h"
#include "run/settings.h"

namespace tolvarek {

// What --setup is given: a value for any of the five settings, by an option named after it
// (--board-name for BoardName), and a date to store (--date MM-DD-YYYY), each as typed (UTF-8).
struct SetupRequest {
  std::array<std::optional<std::string>, kSettingCount> Values;
  std::optional<std::string> Date;

  // With none given, setup asks for the values on the terminal.
  bool GivesValues() const;
};

// The option of --setup that gives a setting: "--board-name" for BoardName.
std::string SettingOption(SettingField field);
inline constexpr std::string_view kDateOption = "--date";

// What the command line asks for: the report, with the outputs outside the board whose options
// name their files (--html FILE, ...: the table of outputs); the setting up of a board; a check of
// what the report would do (with the same outputs); or help or the version. --help exists so a
// sysop who types it gets help instead of a run that moves the caller log away. An option that
// takes a value takes it as the next argument or after "="
// (--html=FILE).
struct CommandLineAnswer {
  enum class Action { Answer, RunReport, SetUp, Check };
  Action What = Action::Answer;
  // The host paths (UTF-8) of the outputs outside the board.
  OutputPaths Outputs;
  SetupRequest Setup;
  int ExitStatus = 0;
  std::string Output;  // for standard output
  std::string Error;   // for standard error
};

inline constexpr int kBadCommandLine = 2;

CommandLineAnswer AnswerCommandLine(std::span<const std::string_view> arguments);

}  // namespace tolvarek
