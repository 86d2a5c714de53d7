#include "platform/terminal_display.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal_frame.h"

namespace tolvarek {

TerminalDisplay::TerminalDisplay(TerminalSink& sink)
    : sink_(sink), drawer_([this] { DrawWhenDue(); }) {}

TerminalDisplay::~TerminalDisplay() {
  {
    const std::lock_guard lock(waitingMutex_);
    stopping_ = true;
  }
  waitingChanged_.notify_one();
  drawer_.join();
  Flush();
}

void TerminalDisplay::WriteText(std::string_view cp437) {
  const std::lock_guard draw(drawMutex_);
  sink_.Write(Cp437ToUtf8(cp437));
}

void TerminalDisplay::WriteLineEnd() {
  const std::lock_guard draw(drawMutex_);
  sink_.Write("\r\n");
}

void TerminalDisplay::ShowScreen(const ScreenImage& screen) {
  {
    const std::lock_guard lock(waitingMutex_);
    const bool drawerIdle = !hasWaiting_;
    waiting_ = screen;
    hasWaiting_ = true;
    if (std::chrono::steady_clock::now() - lastDraw_ < kFrameInterval) {
      if (drawerIdle) waitingChanged_.notify_one();
      return;
    }
  }
  // When the drawing thread is busy writing, it takes this screen as its next frame.
  const std::unique_lock draw(drawMutex_, std::try_to_lock);
  if (draw.owns_lock()) DrawWaitingScreen();
}

void TerminalDisplay::Flush() {
  const std::lock_guard draw(drawMutex_);
  DrawWaitingScreen();
}

void TerminalDisplay::LeaveScreen() {
  const std::lock_guard draw(drawMutex_);
  DrawWaitingScreen();
  LeaveLocked();
}

void TerminalDisplay::RedrawInFull() {
  const std::lock_guard draw(drawMutex_);
  RedrawAllLocked();
}

void TerminalDisplay::Suspend() {
  const std::lock_guard draw(drawMutex_);
  DrawWaitingScreen();
  LeaveLocked();
  const std::lock_guard lock(waitingMutex_);
  suspended_ = true;
}

void TerminalDisplay::Resume() {
  const std::lock_guard draw(drawMutex_);
  {
    const std::lock_guard lock(waitingMutex_);
    suspended_ = false;
  }
  RedrawAllLocked();
}

void TerminalDisplay::DrawWhenDue() {
  std::unique_lock lock(waitingMutex_);
  for (;;) {
    waitingChanged_.wait(lock, [this] { return (hasWaiting_ && !suspended_) || stopping_; });
    if (stopping_) return;
    const auto due = lastDraw_ + kFrameInterval;
    if (std::chrono::steady_clock::now() < due) {
      waitingChanged_.wait_until(lock, due);
      continue;
    }
    lock.unlock();
    {
      const std::lock_guard draw(drawMutex_);
      DrawWaitingScreen();
    }
    lock.lock();
  }
}

void TerminalDisplay::DrawWaitingScreen() {
  ScreenImage next;
  {
    const std::lock_guard lock(waitingMutex_);
    if (!hasWaiting_ || suspended_) return;
    next = waiting_;
    hasWaiting_ = false;
    lastDraw_ = std::chrono::steady_clock::now();
  }
  // A terminal whose size changed shows something unknown: it gets the whole screen again.
  const WindowSize size = sink_.Window();
  const bool redrawAll = !drawnOnce_ || contentsUnknown_ || size != shownSize_;
  sink_.Write(BuildFrame(shown_, next, size.Rows, size.Columns, redrawAll));
  shown_ = next;
  shownSize_ = size;
  drawnOnce_ = true;
  contentsUnknown_ = false;
  left_ = false;
}

// The screen as it was last drawn, unless a newer one waits, drawn whole (later, when
// suspended). Nothing has to be drawn again before the first screen.
void TerminalDisplay::RedrawAllLocked() {
  contentsUnknown_ = true;
  {
    const std::lock_guard lock(waitingMutex_);
    if (!hasWaiting_ && drawnOnce_) {
      waiting_ = shown_;
      hasWaiting_ = true;
    }
  }
  DrawWaitingScreen();
}

// The row after the screen's last one: a line end from its last row, which scrolls the screen up
// by one on a terminal of 25 rows or fewer. What the terminal then shows is no longer known.
void TerminalDisplay::LeaveLocked() {
  if (!drawnOnce_ || left_) return;
  const int lastRow = std::min(kScreenRows, shownSize_.Rows);
  sink_.Write("\x1b[" + std::to_string(lastRow) + ";1H\r\n");
  left_ = true;
  contentsUnknown_ = true;
}

}  // namespace tolvarek
