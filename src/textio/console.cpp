#include "textio/console.h"

#include <algorithm>
#include <cstring>

#include "textio/error_number.h"
#include "textio/print_column.h"

namespace tolvarek {

namespace {

// Rows 1 to 24 scroll; row 25 lies outside the window and never moves.
constexpr int kWindowRows = 24;
constexpr int kTabWidth = 8;
constexpr std::uint8_t kBlank = ' ';
constexpr std::string_view kLineEnd = "\r\n";

enum ControlCode : std::uint8_t {
  kBell = 7,
  kTab = 9,
  kLineFeed = 10,
  kHome = 11,
  kClearWindow = 12,
  kCarriageReturn = 13,
  kCursorRight = 28,
  kCursorLeft = 29,
  kCursorUp = 30,
  kCursorDown = 31,
};

// The codes the screen acts on; every other byte, ESC included, is put in a cell as its glyph.
constexpr bool ActsOnScreen(std::uint8_t code) {
  return code == kBell || (code >= kTab && code <= kCarriageReturn) ||
         (code >= kCursorRight && code <= kCursorDown);
}

}  // namespace

Console::Console(Display& display)
    : display_(display), mode_(display.IsStream() ? Mode::Stream : Mode::Flowing) {
  for (auto& row : screen_.Cells) row.fill(kBlank);
}

int Console::PrintColumn() const {
  return mode_ == Mode::Screen ? screen_.CursorColumn - 1 : streamColumn_;
}

void Console::PutText(std::string_view text) {
  if (mode_ != Mode::Screen) {
    PutCountedText(text);
    return;
  }
  PutScreenText(text);
  ShowChangedCells();
}

void Console::LineEnd() {
  if (mode_ != Mode::Screen) {
    display_.WriteLineEnd();
    streamColumn_ = 0;
    return;
  }
  NextRow();
  ShowChangedCells();
}

void Console::PutLine(std::string_view text) {
  if (mode_ != Mode::Screen || !RowShows(text)) PutText(text);
  LineEnd();
}

void Console::PutLines(std::span<const std::string_view> texts, std::uint64_t times) {
  if (mode_ != Mode::Stream) {
    for (; times > 0; --times) {
      for (const std::string_view text : texts) PutLine(text);
    }
    return;
  }
  if (times == 0 || texts.empty()) return;
  display_.WriteRepeated(StreamLines(texts), times);
  streamColumn_ = 0;
}

void Console::ClearScreen() {
  if (mode_ == Mode::Stream) return;
  EnterScreenMode();
  BlankRows(1, kScreenRows);
  Home();
  ShowChangedCells();
}

void Console::PlaceCursor(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    Raise(ErrorNumber::IllegalFunctionCall);
  }
  if (mode_ == Mode::Stream) return;
  EnterScreenMode();
  screen_.CursorRow = row;
  screen_.CursorColumn = column;
  ShowChangedCells();
}

void Console::CatchUp() {
  display_.CatchUp();
}

void Console::Flush() {
  const bool cursorMoved = screen_.CursorRow != shownRow_ || screen_.CursorColumn != shownColumn_;
  if (mode_ == Mode::Screen && (cellsChanged_ || cursorMoved)) Show();
  display_.Flush();
}

// Bytes as they are, the column counted on the way. Flowing on a terminal, the row still ends
// after column 80; a stream is never broken.
void Console::PutCountedText(std::string_view text) {
  if (mode_ == Mode::Stream) {
    streamColumn_ = ColumnAfter(streamColumn_, text);
    if (!text.empty()) display_.WriteText(text);
    return;
  }
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (TakesColumn(byte) && streamColumn_ == kScreenColumns) {
      if (i > runStart) display_.WriteText(text.substr(runStart, i - runStart));
      runStart = i;
      LineEnd();
    }
    streamColumn_ = ColumnAfterByte(streamColumn_, byte);
  }
  if (runStart < text.size()) display_.WriteText(text.substr(runStart));
}

// Each text and a CR LF, one after the other, in streamLines_.
std::string_view Console::StreamLines(std::span<const std::string_view> texts) {
  std::size_t length = 0;
  for (const std::string_view text : texts) length += text.size() + kLineEnd.size();
  if (streamLines_.size() < length) streamLines_.resize(length);
  char* at = streamLines_.data();
  for (const std::string_view text : texts) {
    std::memcpy(at, text.data(), text.size());
    std::memcpy(at + text.size(), kLineEnd.data(), kLineEnd.size());
    at += text.size() + kLineEnd.size();
  }
  return std::string_view(streamLines_.data(), length);
}

// The display takes over from the flowing output with the first image, whatever it holds.
void Console::EnterScreenMode() {
  if (mode_ != Mode::Flowing) return;
  mode_ = Mode::Screen;
  cellsChanged_ = true;
}

void Console::PutScreenText(std::string_view text) {
  while (!text.empty()) {
    const auto code = static_cast<std::uint8_t>(text.front());
    if (ActsOnScreen(code)) {
      ActOn(code);
      text.remove_prefix(1);
      continue;
    }
    if (screen_.CursorColumn > kScreenColumns) NextRow();
    text.remove_prefix(PutCells(text));
  }
}

// Whether the text fits in the rest of the row and the row already holds it there. A cell never
// holds a code the screen acts on, so such a text has none either.
bool Console::RowShows(std::string_view text) {
  if (text.empty()) return true;
  const auto room = static_cast<std::size_t>(kScreenColumns + 1 - screen_.CursorColumn);
  if (text.size() > room) return false;
  const std::uint8_t* at = Row(screen_.CursorRow).data() + (screen_.CursorColumn - 1);
  return std::memcmp(at, text.data(), text.size()) == 0;
}

// Puts the bytes up to the row end or the next code the screen acts on, and says how many.
// Rewriting what a row already shows changes nothing, and since a cell never holds a code the
// screen acts on, a run that the row shows as it is needs no other look at its bytes: screens
// often write their fixed rows again.
std::size_t Console::PutCells(std::string_view text) {
  const auto room = static_cast<std::size_t>(kScreenColumns + 1 - screen_.CursorColumn);
  const std::string_view run = text.substr(0, room);
  std::uint8_t* at = Row(screen_.CursorRow).data() + (screen_.CursorColumn - 1);
  std::size_t length = run.size();
  if (std::memcmp(at, run.data(), length) != 0) {
    length = 1;
    while (length < run.size() && !ActsOnScreen(static_cast<std::uint8_t>(run[length]))) ++length;
    if (std::memcmp(at, run.data(), length) != 0) {
      std::memcpy(at, run.data(), length);
      cellsChanged_ = true;
    }
  }
  screen_.CursorColumn += static_cast<int>(length);
  return length;
}

void Console::ActOn(std::uint8_t code) {
  switch (code) {
    case kBell:
      break;
    case kTab:
      PutTab();
      break;
    case kLineFeed:
    case kCarriageReturn:
      NextRow();
      break;
    case kHome:
      Home();
      break;
    case kClearWindow:
      BlankRows(1, kWindowRows);
      Home();
      break;
    default:
      MoveCursor(code);
      break;
  }
}

// Spaces up to the next of columns 9, 17, 25 and so on.
void Console::PutTab() {
  do {
    PutScreenText(" ");
  } while ((screen_.CursorColumn - 1) % kTabWidth != 0);
}

// The cursor keys' codes move within the screen and stop at its edges; a full row counts as
// column 80.
void Console::MoveCursor(std::uint8_t code) {
  const int column = std::min(screen_.CursorColumn, kScreenColumns);
  switch (code) {
    case kCursorRight:
      screen_.CursorColumn = std::min(column + 1, kScreenColumns);
      break;
    case kCursorLeft:
      screen_.CursorColumn = std::max(column - 1, 1);
      break;
    case kCursorUp:
      screen_.CursorRow = std::max(screen_.CursorRow - 1, 1);
      break;
    case kCursorDown:
      if (screen_.CursorRow < kWindowRows) ++screen_.CursorRow;
      break;
  }
}

void Console::NextRow() {
  if (screen_.CursorRow >= kWindowRows) {
    ScrollWindow();
    screen_.CursorRow = kWindowRows;
  } else {
    ++screen_.CursorRow;
  }
  screen_.CursorColumn = 1;
}

void Console::ScrollWindow() {
  auto windowBegin = screen_.Cells.begin();
  std::move(windowBegin + 1, windowBegin + kWindowRows, windowBegin);
  Row(kWindowRows).fill(kBlank);
  cellsChanged_ = true;
}

void Console::BlankRows(int first, int last) {
  for (int row = first; row <= last; ++row) {
    auto& cells = Row(row);
    if (std::any_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c != kBlank; })) {
      cells.fill(kBlank);
      cellsChanged_ = true;
    }
  }
}

void Console::Home() {
  screen_.CursorRow = 1;
  screen_.CursorColumn = 1;
}

std::array<std::uint8_t, kScreenColumns>& Console::Row(int row) {
  return screen_.Cells[static_cast<std::size_t>(row - 1)];
}

// A cursor that only moved waits for the next change of a cell or for the flush.
void Console::ShowChangedCells() {
  if (cellsChanged_) Show();
}

void Console::Show() {
  display_.ShowScreen(screen_);
  cellsChanged_ = false;
  shownRow_ = screen_.CursorRow;
  shownColumn_ = screen_.CursorColumn;
}

}  // namespace tolvarek
