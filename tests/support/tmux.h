#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace tolvarek {

// tmux on a private server, so a test neither sees nor disturbs the user's sessions.
class Tmux {
 public:
  Tmux() : socket_("tolvarek-test-" + std::to_string(getpid())) {}
  ~Tmux() { Command({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  ChildResult Command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunChild(arguments, "/");
  }

  // Runs a shell command in a window of that size, in a directory, and waits up to ten seconds
  // for it to end; the window stays for a look at it. The command's exit status and a newline,
  // or nothing when it did not end.
  std::string RunInWindow(const std::filesystem::path& directory, int columns, int rows,
                          const std::string& command) {
    const std::filesystem::path status = directory / "status";
    Command({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c",
             directory.string(), command + "; echo $? > status; sleep 60"});
    for (int wait = 0; wait < 200 && !std::filesystem::exists(status); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(status);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string socket_;
};

}  // namespace tolvarek
