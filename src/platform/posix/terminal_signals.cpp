#include "platform/posix/terminal_signals.h"

#include <array>
#include <csignal>

namespace tolvarek {

namespace {

constexpr std::array kAnsweredSignals{SIGTSTP, SIGCONT, SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr std::chrono::milliseconds kForegroundCheck{100};

}  // namespace

// A run started in the background is held there before it can draw its first screen.
PosixTerminalSignals::PosixTerminalSignals(PosixTerminalModes& modes, TerminalDisplay* display)
    : modes_(modes), display_(display), pipe_(kAnsweredSignals) {
  if (!modes_.InForeground()) HoldInTheBackground();
  answering_ = std::thread([this] { AnswerSignals(); });
}

PosixTerminalSignals::~PosixTerminalSignals() {
  pipe_.Close();
  answering_.join();
}

void PosixTerminalSignals::AnswerSignals() {
  SignalPipe::TakeContinue();
  for (;;) {
    const std::optional<int> signalNumber =
        pipe_.Next(inTheBackground_ ? std::optional(kForegroundCheck) : std::nullopt);
    if (!signalNumber) return;
    if (*signalNumber == SignalPipe::kNoSignal) {
      Continue();
    } else {
      Answer(*signalNumber);
    }
  }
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

void PosixTerminalSignals::Continue() {
  if (!modes_.InForeground()) return HoldInTheBackground();
  inTheBackground_ = false;
  modes_.Resume();
  if (display_ != nullptr) display_->Resume();
}

void PosixTerminalSignals::HoldInTheBackground() {
  inTheBackground_ = true;
  if (display_ != nullptr) display_->Suspend();
}

void PosixTerminalSignals::End(int signalNumber) {
  if (display_ != nullptr) display_->LeaveScreen();
  modes_.End();
  pipe_.RaiseUncaught(signalNumber);
}

}  // namespace tolvarek
