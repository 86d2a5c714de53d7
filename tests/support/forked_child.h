#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace tolvarek {

// A copy of the test process that runs one piece of code in a process of its own group, as a
// shell's job control would start it, so that signals can stop and end it. A crash leaves no core.
class ForkedChild {
 public:
  template <typename Body>
  explicit ForkedChild(Body body) : pid_(::fork()) {
    if (pid_ != 0) return;
    ::setpgid(0, 0);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::_exit(body());
  }
  ~ForkedChild() {
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signalNumber) const { ::kill(pid_, signalNumber); }

  // The wait status once it has stopped or ended; a child that does neither within ten seconds is
  // killed.
  int AwaitStopOrEnd() {
    int status = 0;
    for (int waited = 0; waited < 10000; ++waited) {
      if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
        ended_ = !WIFSTOPPED(status);
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }

 private:
  pid_t pid_;
  bool ended_ = false;
};

}  // namespace tolvarek
