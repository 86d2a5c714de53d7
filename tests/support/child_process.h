#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tolvarek {

struct ChildResult {
  int Status = -1;  // the exit status, or 128 + the signal that ended it
  std::string Output;
  std::string Error;
};

// Runs a program in a directory with the given bytes as its standard input and its output
// captured, and waits for it. The environment is the test's, with the given NAME=value settings
// in place of its own values of those names.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input = "",
                     const std::vector<std::string>& environment = {});

// For a sanitizer build of the program run under strace or with a preloaded library (faketime):
// the sanitizers' checks that cannot work there are turned off.
inline const std::vector<std::string> kUnderToolEnvironment = {
    "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0"};

// The program under test, where the build made it.
std::filesystem::path ProgramPath();

// The command that starts `program` (the program under test unless told: a copy of it, say) with
// `arguments`, after the words of `before`: its path, behind the emulator's command when it is
// built for another processor.
std::vector<std::string> ProgramCommand(std::vector<std::string> before = {},
                                        const std::vector<std::string>& arguments = {},
                                        const std::filesystem::path& program = ProgramPath());

// Words as one line for sh, each quoted.
std::string ShellLine(const std::vector<std::string>& words);

// A line for sh that runs the program under test with libraries preloaded: `hostPreload` into
// the process that asks the host's C library for the time and carries out the system calls
// (faketime's library: the program, or the emulator that runs it), `programPreload` into the
// program itself (a library that wraps the program's own calls).
std::string PreloadingShellLine(const std::string& hostPreload, const std::string& programPreload);

// Whether a library preloaded for the program under test reaches it (faketime's, the tests'
// shim): not when the program is linked statically. The tests that need one skip with this:
bool ProgramTakesPreloads();
inline constexpr const char* kStaticProgramTakesNoPreloads =
    "the program is linked statically: no preloaded library (faketime) reaches it";

// Whether a program is on the PATH.
bool HaveProgram(const std::string& name);

}  // namespace tolvarek
