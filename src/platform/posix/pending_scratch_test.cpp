#include "platform/posix/pending_scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/posix/terminal_signals.h"
#include "support/forked_child.h"
#include "support/scratch_board.h"

namespace tolvarek {
namespace {

// An ending signal in the middle of a replacement takes its scratch file away, on a terminal or
// not; one already renamed into place (forgotten) is the new file and stays.
TEST(PendingScratch, EndingSignalRemovesTheScratchFileOfAReplacementInProgress) {
  struct Case {
    const char* what;
    int signalNumber;
    bool forgotten;
  };
  for (const Case c : {Case{"Ctrl-C", SIGINT, false}, Case{"kill", SIGTERM, false},
                       Case{"forgotten", SIGTERM, true}}) {
    const ScratchBoard board;
    board.Write("bulletin/CALLINFO.$$$", "half a bulletin");
    const std::filesystem::path scratch = board.Path() / "bulletin/CALLINFO.$$$";
    ForkedChild child([&] {
      std::signal(c.signalNumber, SIG_DFL);
      const PosixTerminalSignals signals(nullptr, nullptr, -1);
      RememberPendingScratch(scratch.string());
      if (c.forgotten) ForgetPendingScratch(scratch.string());
      ::raise(c.signalNumber);
      return 0;
    });
    ASSERT_TRUE(child.Started());
    const int status = child.AwaitStopOrEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << c.what;
    EXPECT_EQ(std::filesystem::exists(scratch), c.forgotten) << c.what;
  }
}

}  // namespace
}  // namespace tolvarek
