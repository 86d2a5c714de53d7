#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace tolvarek {

// How long a test waits for what the program in a pane does. A wait ends as soon as the pane shows
// it; the patience is for a machine busy with emulated suites side by side, where what takes the
// program a fraction of a second alone may take it many.
inline constexpr std::chrono::seconds kPanePatience{60};

// tmux on a private server, so a test neither sees nor disturbs the user's sessions.
class Tmux {
 public:
  Tmux() : socket_("tolvarek-test-" + std::to_string(getpid()) + "-" + std::to_string(++made_)) {}
  ~Tmux() { Command({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  ChildResult Command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return RunChild(arguments, "/");
  }

  // Runs a shell command in a window of that size, in a directory, and waits for it to end (for
  // the status file whole, not only begun) as long as kPanePatience; the window stays for a look
  // at it. The command's exit status and a newline, or nothing when it did not end.
  std::string RunInWindow(const std::filesystem::path& directory, int columns, int rows,
                          const std::string& command) {
    const std::filesystem::path status = directory / "status";
    Command({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c",
             directory.string(),
             command + "; echo $? > status.part; mv status.part status; sleep 60"});
    const auto giveUp = std::chrono::steady_clock::now() + kPanePatience;
    while (!std::filesystem::exists(status) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(status);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The shells a test may start. bash puts its own terminal modes back when a job stops; dash
  // leaves them as the job left them, so a test of what a stopped program gives back runs there.
  enum class Shell { Bash, Dash };

  // An interactive shell with job control in a window of that size, in a directory: "$ " is its
  // prompt (a pane's rows come without their trailing spaces) and it keeps no history.
  void StartShell(const std::filesystem::path& directory, int columns, int rows,
                  Shell shell = Shell::Bash) {
    const std::string command = shell == Shell::Bash ? "bash --norc -i" : "dash -i";
    Command({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-c",
             directory.string(), "env PS1='$ ' HISTFILE=/dev/null " + command});
    AwaitPane([](const std::string& pane) { return pane.starts_with("$\n"); });
  }
  // Keys by their tmux names (Enter, Right, F1, C-z), or text when literal.
  void Keys(const std::vector<std::string>& keys, bool literal = false) {
    std::vector<std::string> command = {"send-keys"};
    if (literal) command.push_back("-l");
    command.insert(command.end(), keys.begin(), keys.end());
    Command(command);
  }
  // A line typed at the shell's prompt, and Enter.
  void TypeLine(const std::string& line) {
    Keys({line}, true);
    Keys({"Enter"});
  }
  std::string Pane() { return Command({"capture-pane", "-p"}).Output; }
  // The pane with each line that the terminal wrapped at the window's edge joined into one row
  // (trailing spaces kept): a line that names a host path is as long as the path.
  std::string JoinedPane() { return Command({"capture-pane", "-p", "-J"}).Output; }
  // Waits until the pane shows what is looked for, as long as kPanePatience unless told; false
  // if it never does.
  template <typename Shows>
  bool AwaitPane(Shows shows, std::chrono::milliseconds patience = kPanePatience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!shows(Pane())) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Waits until the program in the pane awaits a key in raw mode; false if it does not within
  // kPanePatience.
  bool AwaitRawMode() {
    return AwaitPane([this](const std::string&) {
      const std::optional<termios> modes = PaneModes();
      return modes && (modes->c_lflag & ICANON) == 0;
    });
  }
  // The pane's terminal modes as stty -a tells them.
  std::string ModesOfThePane() {
    return RunChild({"stty", "-a", "-F", PaneTerminal()}, "/").Output;
  }

  // The user resizes the window.
  void ResizeWindow(int columns, int rows) {
    Command({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  }

 private:
  std::string PaneTerminal() {
    std::string tty = Command({"display-message", "-p", "#{pane_tty}"}).Output;
    if (!tty.empty()) tty.pop_back();
    return tty;
  }
  std::optional<termios> PaneModes() {
    const int fd = ::open(PaneTerminal().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    termios modes{};
    const bool read = ::tcgetattr(fd, &modes) == 0;
    ::close(fd);
    if (!read) return std::nullopt;
    return modes;
  }

  // A server that is still going away must not be mistaken for the next one.
  static inline int made_ = 0;
  std::string socket_;
};

}  // namespace tolvarek
