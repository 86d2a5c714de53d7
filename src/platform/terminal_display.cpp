#include "platform/terminal_display.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/cp437.h"
#include "platform/terminal_frame.h"

namespace tolvarek {

namespace {

std::string CursorTo(int row) {
  return "\x1b[" + std::to_string(row) + ";1H";
}

// The rows a line of UTF-8 text takes on a window of that width.
int RowsOf(std::string_view utf8, int columns) {
  const auto characters = std::count_if(utf8.begin(), utf8.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  });
  return std::max(1, static_cast<int>((characters + columns - 1) / columns));
}

bool IsBlank(std::uint8_t cell) {
  return cell == ' ' || cell == 0;
}

}  // namespace

TerminalDisplay::TerminalDisplay(TerminalSink& sink, TerminalForeground* foreground)
    : sink_(sink), foreground_(foreground) {}

TerminalDisplay::~TerminalDisplay() {
  Flush();
}

void TerminalDisplay::WriteText(std::string_view cp437) {
  lineEndMade_ = false;
  sink_.Write(Cp437ToUtf8(cp437));
}

void TerminalDisplay::WriteLineEnd() {
  if (std::exchange(lineEndMade_, false)) return;
  sink_.Write("\r\n");
}

void TerminalDisplay::ShowScreen(const ScreenImage& screen) {
  waiting_ = screen;
  hasWaiting_ = true;
  if (FrameDue()) Draw();
}

void TerminalDisplay::CatchUp() {
  if ((hasWaiting_ || redrawAsked_ != 0) && FrameDue()) Draw();
}

void TerminalDisplay::Flush() {
  Draw();
}

void TerminalDisplay::LeaveScreen() {
  Flush();
  const int row = leaveRow_;
  if (row == 0) return;
  leaveRow_ = 0;
  sink_.Write(CursorTo(row) + "\r\n");
  contentsUnknown_ = true;
}

// The lines go on the rows after the screen (and after lines shown there before), and only where
// the window has rows for them all and for the cursor after the last: the screen never scrolls
// for them. Text that flows at the cursor, as before the first screen, has nothing to keep: the
// lines follow it on rows of their own, as any command's would.
bool TerminalDisplay::MakeRoomBelow(std::span<const std::string> lines) {
  Flush();
  if (!drawnOnce_) {
    sink_.Write("\r\n");
    lineEndMade_ = true;
    return true;
  }
  if (leaveRow_ == 0) return false;
  const int first = kScreenRows + rowsBelow_ + 1;
  int needed = 0;
  for (const std::string& line : lines) needed += RowsOf(line, shownSize_.Columns);
  if (first + needed > shownSize_.Rows) return false;
  sink_.Write(CursorTo(first));
  rowsBelow_ += needed;
  leaveRow_ = kScreenRows + rowsBelow_;
  // The terminal's cursor ends below the lines: the next frame puts it back where the screen has
  // it, whatever else changed.
  if (!hasWaiting_) {
    waiting_ = shown_;
    hasWaiting_ = true;
  }
  shown_.CursorRow = 0;
  return true;
}

// The shell's prompt comes on the row after the last one written, or on the cursor's row when
// that is lower: it never covers what the run showed. Where the window has no such row, a line
// end scrolls the screen up by one; a window smaller than the screen keeps the prompt on its
// bottom row, over the screen's row there.
void TerminalDisplay::Finish() {
  Flush();
  if (leaveRow_ == 0) return;
  leaveRow_ = 0;
  const int cursorRow = std::min(shown_.CursorRow, shownSize_.Rows);
  const int promptRow = std::max(cursorRow, LastWrittenRow() + 1);
  if (promptRow <= shownSize_.Rows) {
    if (promptRow != cursorRow || shown_.CursorColumn != 1) sink_.Write(CursorTo(promptRow));
  } else if (shownSize_.Rows >= kScreenRows) {
    sink_.Write(CursorTo(shownSize_.Rows) + "\r\n");
  }
}

bool TerminalDisplay::FrameDue() const {
  return std::chrono::steady_clock::now() - lastDraw_ >= kFrameInterval;
}

// A frame asked for before the first screen has nothing to draw again. In the background the
// screen waits, and is drawn whole once the program has the terminal again.
void TerminalDisplay::Draw() {
  const bool redrawAsked = redrawAsked_ != 0;
  if (!hasWaiting_ && !(redrawAsked && drawnOnce_)) {
    if (!drawnOnce_) redrawAsked_ = 0;
    return;
  }
  // Asked again when the next frame is due, not at every turn the program gives the display.
  if (foreground_ != nullptr && !foreground_->HaveTheTerminal()) {
    contentsUnknown_ = true;
    lastDraw_ = std::chrono::steady_clock::now();
    return;
  }
  // Cleared before the window is looked at: a resize from here on asks for the next frame.
  redrawAsked_ = 0;
  const ScreenImage next = hasWaiting_ ? waiting_ : shown_;
  const WindowSize size = sink_.Window();
  const bool redrawAll = !drawnOnce_ || redrawAsked || contentsUnknown_ || size != shownSize_;
  sink_.Write(BuildFrame(shown_, next, size.Rows, size.Columns, redrawAll, rowsBelow_));
  shown_ = next;
  shownSize_ = size;
  drawnOnce_ = true;
  contentsUnknown_ = false;
  hasWaiting_ = false;
  lastDraw_ = std::chrono::steady_clock::now();
  leaveRow_ = std::min(kScreenRows + rowsBelow_, size.Rows);
}

int TerminalDisplay::LastWrittenRow() const {
  if (rowsBelow_ > 0) return kScreenRows + rowsBelow_;
  for (int row = kScreenRows; row > 0; --row) {
    const auto& cells = shown_.Cells[static_cast<std::size_t>(row - 1)];
    if (!std::all_of(cells.begin(), cells.end(), IsBlank)) return row;
  }
  return 0;
}

}  // namespace tolvarek
