#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/display.h"
#include "platform/output_sink.h"

namespace tolvarek {

// The console on a terminal. Text written before the first screen flows at the terminal's
// cursor as code page 437 glyphs. Screens are drawn at the terminal's top left, only the rows
// that changed, at most about 60 frames a second: a screen shown soon after the last frame
// waits for a drawing thread, so the last screen of a burst reaches the terminal even when the
// program then goes quiet for a long time. The terminal's own colours, cursor and main screen
// are used as they are, and the last screen stays when the program ends.
//
// A window whose contents the display no longer knows (its first screen, a new size, the shell's
// text after a suspension) gets the whole screen, and whatever a larger window holds beyond it
// is emptied. Every operation may be called from any thread: the host's answers to a resized
// window or a suspended program come from a thread of their own.
class TerminalDisplay : public Display {
 public:
  static constexpr std::chrono::milliseconds kFrameInterval{16};

  explicit TerminalDisplay(TerminalSink& sink);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  bool IsStream() const override { return false; }
  void WriteText(std::string_view cp437) override;
  void WriteLineEnd() override;
  void ShowScreen(const ScreenImage& screen) override;
  // Draws a waiting screen at once and returns when it has been written.
  void Flush() override;
  void LeaveScreen() override;

  // The window's contents are unknown (it was resized, or something else wrote to it): the
  // screen is drawn again in full, at the window's size as it is now.
  void RedrawInFull();
  // The shell takes the terminal for a while: the screen waiting is drawn, the terminal's cursor
  // goes below the screen's last row as for LeaveScreen, and nothing more is drawn until Resume.
  void Suspend();
  // Back from a suspension: drawing goes on, starting with the whole screen.
  void Resume();

 private:
  void DrawWhenDue();
  // The caller holds drawMutex_.
  void DrawWaitingScreen();
  void RedrawAllLocked();
  void LeaveLocked();

  // One drawing at a time; guards what the terminal shows and everything written to it.
  std::mutex drawMutex_;
  TerminalSink& sink_;
  ScreenImage shown_;
  WindowSize shownSize_;
  bool drawnOnce_ = false;
  // What the terminal shows is not shown_: the next frame draws every row.
  bool contentsUnknown_ = false;
  // The terminal's cursor stands below the screen.
  bool left_ = false;

  // Guards the screen waiting to be drawn and the drawing thread's orders.
  std::mutex waitingMutex_;
  std::condition_variable waitingChanged_;
  ScreenImage waiting_;
  bool hasWaiting_ = false;
  bool suspended_ = false;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point lastDraw_;

  std::thread drawer_;
};

}  // namespace tolvarek
