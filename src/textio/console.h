#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace tolvarek {

// The 80x25 console: the screen model with its cursor, or, when standard output is redirected,
// a byte stream whose column is counted. On a terminal, text printed before the first clear or
// cursor placement flows at the terminal's cursor like any command's output.
class Console {
 public:
  explicit Console(Display& display);

  // 0-based column at which the next character would stand (cursor column minus 1 on the
  // screen, 80 when the row is full).
  int PrintColumn() const;
  // Characters at the cursor, one by one: a character due at column 81 first ends the line;
  // codes 7, 9 to 13 and 28 to 31 act, every other code is shown as its glyph.
  void PutText(std::string_view text);
  // To column 1 of the next row; rows 1 to 24 scroll, row 25 never moves.
  void LineEnd();
  // PutText and LineEnd. A line that rewrites what its row shows only moves the cursor.
  void PutLine(std::string_view text);
  // PutLine for each text, `times` over. On a stream the lines' bytes reach the display in one
  // piece, with the number of rounds.
  void PutLines(std::span<const std::string_view> texts, std::uint64_t times);
  // All 25 rows blank, cursor to row 1, column 1 (on the screen only).
  void ClearScreen();
  // Error 5 outside rows 1 to 25 and columns 1 to 80, the cursor staying where it was.
  void PlaceCursor(int row, int column);

  // The program passes by between changes of the screen: the display may draw now what waits
  // (a screen, or a redraw the host asked for) when a frame is due.
  void CatchUp();
  // Everything printed so far reaches the host (before a key wait, at exit).
  void Flush();

  const ScreenImage& Screen() const { return screen_; }
  bool IsStream() const { return display_.IsStream(); }

 private:
  enum class Mode { Stream, Flowing, Screen };

  void PutCountedText(std::string_view text);
  std::string_view StreamLines(std::span<const std::string_view> texts);
  void EnterScreenMode();
  void PutScreenText(std::string_view text);
  bool RowShows(std::string_view text);
  std::size_t PutCells(std::string_view text);
  void ActOn(std::uint8_t code);
  void PutTab();
  void MoveCursor(std::uint8_t code);
  void NextRow();
  void ScrollWindow();
  void BlankRows(int first, int last);
  void Home();
  std::array<std::uint8_t, kScreenColumns>& Row(int row);
  void ShowChangedCells();
  void Show();

  Display& display_;
  Mode mode_;
  ScreenImage screen_;
  int streamColumn_ = 0;       // in the Stream and Flowing modes
  std::string streamLines_;    // PutLines gathers a stream's lines here
  bool cellsChanged_ = false;  // since the image was last handed to the display
  int shownRow_ = 0;           // the cursor of that image
  int shownColumn_ = 0;
};

}  // namespace tolvarek
