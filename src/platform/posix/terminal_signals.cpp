#include "platform/posix/terminal_signals.h"

#include <array>
#include <csignal>

namespace tolvarek {

namespace {

constexpr std::array kAnsweredSignals{SIGTSTP, SIGCONT, SIGWINCH, SIGINT,
                                      SIGTERM, SIGHUP,  SIGQUIT};

}  // namespace

PosixTerminalSignals::PosixTerminalSignals(PosixTerminalModes& modes, TerminalDisplay* display)
    : modes_(modes),
      display_(display),
      pipe_(kAnsweredSignals),
      answering_([this] { AnswerSignals(); }) {}

PosixTerminalSignals::~PosixTerminalSignals() {
  pipe_.Close();
  answering_.join();
}

void PosixTerminalSignals::AnswerSignals() {
  while (const std::optional<int> signalNumber = pipe_.Next()) Answer(*signalNumber);
}

void PosixTerminalSignals::Answer(int signalNumber) {
  switch (signalNumber) {
    case SIGTSTP:
      Stop();
      return;
    case SIGCONT:
      Continue();
      return;
    case SIGWINCH:
      if (display_ != nullptr) display_->RedrawInFull();
      return;
    default:
      End(signalNumber);
  }
}

// A stop that the system drops (a process group no shell looks after) returns at once, without
// SIGCONT: the run goes on as after any stop. After a real one SIGCONT is answered as well, and
// the screen is drawn twice, the same both times.
void PosixTerminalSignals::Stop() {
  pipe_.Stop([this] {
    if (display_ != nullptr) display_->Suspend();
    modes_.Suspend();
  });
  Continue();
}

// A program continued in the background (bg) stays quiet until it is brought to the foreground.
void PosixTerminalSignals::Continue() {
  if (!modes_.InForeground()) return;
  modes_.Resume();
  if (display_ != nullptr) display_->Resume();
}

void PosixTerminalSignals::End(int signalNumber) {
  if (display_ != nullptr) display_->LeaveScreen();
  modes_.End();
  pipe_.RaiseUncaught(signalNumber);
}

}  // namespace tolvarek
