#pragma once

#include <chrono>
#include <csignal>
#include <span>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/output_sink.h"

namespace tolvarek {

// Whether the program has the terminal, asked before every frame: a program in the background
// leaves the terminal to the job in the foreground and draws nothing until it is brought back.
class TerminalForeground {
 public:
  virtual ~TerminalForeground() = default;

  // True when the program may draw; a host that takes the terminal back readies it for the
  // run first.
  virtual bool HaveTheTerminal() = 0;
};

// The console on a terminal. Text written before the first screen flows at the terminal's
// cursor as code page 437 glyphs. Screens are drawn at the terminal's top left, only the rows
// that changed, at most about 60 frames a second, all from the program's own flow: a screen
// shown soon after the last frame waits for the next one that is due (when the program shows
// another screen or passes by with CatchUp) and is drawn at the latest by Flush, before a key
// wait and at the end. The terminal's own colours, cursor and main screen are used as they are,
// and the last screen stays when the program ends.
//
// A window whose contents the display no longer knows (its first screen, a new size, the shell's
// text after a stop) gets the whole screen, and whatever a larger window holds beyond it is
// emptied. The host's signal handlers, which may interrupt any operation, only ask for that, or
// leave the screen themselves with the bytes that RowToLeaveFrom tells.
class TerminalDisplay : public Display {
 public:
  static constexpr std::chrono::milliseconds kFrameInterval{16};

  // foreground is nothing where the terminal has no foreground to lose.
  explicit TerminalDisplay(TerminalSink& sink, TerminalForeground* foreground = nullptr);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  bool IsStream() const override { return false; }
  void WriteText(std::string_view cp437) override;
  void WriteLineEnd() override;
  void ShowScreen(const ScreenImage& screen) override;
  void CatchUp() override;
  void Flush() override;
  void LeaveScreen() override;
  bool MakeRoomBelow(std::span<const std::string> lines) override;
  void Finish() override;

  // For signal handlers as well as the program's flow: they only read or set a flag.
  //
  // The window's contents are unknown (it was resized, or the shell wrote to it): the next frame
  // draws the whole screen, at the window's size as it is then.
  void AskForRedrawInFull() { redrawAsked_ = 1; }
  // The row from which a line end takes the terminal's cursor below the screen (and below any
  // lines shown under it), while the screen stands there; 0 when nothing needs leaving.
  int RowToLeaveFrom() const { return leaveRow_; }
  // Someone wrote CSI row;1H and CR LF from RowToLeaveFrom: the shell may write below the
  // screen now, and the next frame draws it whole.
  void LeftByTheHost() {
    leaveRow_ = 0;
    redrawAsked_ = 1;
  }

 private:
  bool FrameDue() const;
  // The screen waiting, or the one shown when a redraw was asked for; nothing in the background.
  void Draw();
  int LastWrittenRow() const;

  TerminalSink& sink_;
  TerminalForeground* foreground_;
  ScreenImage shown_;
  WindowSize shownSize_;
  bool drawnOnce_ = false;
  // What the terminal shows is not shown_: the next frame draws every row.
  bool contentsUnknown_ = false;
  // Text flowing at the cursor: the line end the console writes next was made already, before
  // lines of standard error that followed its last text.
  bool lineEndMade_ = false;
  // Rows below the screen that hold lines of standard error, kept by the frames that empty what
  // the window has beyond the screen.
  int rowsBelow_ = 0;
  ScreenImage waiting_;
  bool hasWaiting_ = false;
  std::chrono::steady_clock::time_point lastDraw_;
  volatile std::sig_atomic_t redrawAsked_ = 0;
  volatile std::sig_atomic_t leaveRow_ = 0;
};

}  // namespace tolvarek
