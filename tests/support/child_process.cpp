/*
 * Spawns a child whose three standard streams are files in a scratch directory, so it can write
 * any amount while the parent merely waits, then reads the files back and deletes the directory.
 * The rest builds the commands to run: a word list for a direct spawn, or one quoted line for sh.
 * Both put the emulator's words, a list that may be empty, before the program's path, so callers
 * need not ask which build they test.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "program_command.h"
#include "support/scratch_directory.h"

extern char** environ;

namespace tolvarek {

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Whether the settings give a value of their own to the variable of a NAME=value setting.
bool SetIn(const std::vector<std::string>& settings, std::string_view variable) {
  // Keeping the '=' makes the match cover the whole name: PATH=/bin gives the prefix PATH=, which
  // a setting PATHS=x does not start with.
  const std::string_view name = variable.substr(0, variable.find('=') + 1);
  return std::any_of(settings.begin(), settings.end(),
                     [&](const std::string& setting) { return setting.starts_with(name); });
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input, const std::vector<std::string>& environment) {
  const std::filesystem::path scratch = MakeScratchDirectory("tolvarek-child");
  std::ofstream(scratch / "in", std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (scratch / "in").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (scratch / "out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (scratch / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Actions run in the child in the order they were added, so the three files are opened from the
  // test's own directory before this changes it.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  // The pointers borrow the strings of argv, which outlive the spawn; the null added last ends the
  // list.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // A setting given takes the place of the test's own of that name: a program that copies its
  // environment into a table (Chromium, for the processes it starts) may keep the last of two.
  std::vector<char*> variables;
  for (const std::string& variable : environment)
    variables.push_back(const_cast<char*>(variable.c_str()));
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!SetIn(environment, *variable)) variables.push_back(*variable);
  }
  variables.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), variables.data());
  posix_spawn_file_actions_destroy(&actions);

  ChildResult result;
  // After a failed spawn there is no child to wait for, and Status keeps its initial -1.
  if (spawned == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 9 gives 137, as a shell reports it.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  result.Output = Slurp(scratch / "out");
  result.Error = Slurp(scratch / "err");
  std::filesystem::remove_all(scratch);
  return result;
}

namespace {

const std::vector<std::string> kEmulatorCommand = {TOLVAREK_EMULATOR_COMMAND};

}  // namespace

std::filesystem::path ProgramPath() {
  return TOLVAREK_PROGRAM_PATH;
}

std::vector<std::string> ProgramCommand(std::vector<std::string> before,
                                        const std::vector<std::string>& arguments,
                                        const std::filesystem::path& program) {
  before.insert(before.end(), kEmulatorCommand.begin(), kEmulatorCommand.end());
  before.emplace_back(program.string());
  before.insert(before.end(), arguments.begin(), arguments.end());
  return before;
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += '\'';
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

std::string PreloadingShellLine(const std::string& hostPreload, const std::string& programPreload) {
  // With no emulator one process takes both libraries, so they share a single LD_PRELOAD,
  // separated by a space that the quoting keeps within one word.
  if (kEmulatorCommand.empty()) {
    return ShellLine({"env", "LD_PRELOAD=" + hostPreload + " " + programPreload}) + " " +
           ShellLine(ProgramCommand());
  }
  std::vector<std::string> command = kEmulatorCommand;
  // The emulator is told to set this variable for the program, which keeps programPreload out of
  // the emulator's own process.
  if (!programPreload.empty()) {
    command.insert(command.end(),
                   {TOLVAREK_EMULATOR_SETS_VARIABLE, "LD_PRELOAD=" + programPreload});
  }
  command.emplace_back(ProgramPath().string());
  return ShellLine({"env", "LD_PRELOAD=" + hostPreload}) + " " + ShellLine(command);
}

bool ProgramTakesPreloads() {
  return TOLVAREK_PROGRAM_TAKES_PRELOADS;
}

bool HaveProgram(const std::string& name) {
  return RunChild({"sh", "-c", "command -v " + name}, "/").Status == 0;
}

}  // namespace tolvarek
