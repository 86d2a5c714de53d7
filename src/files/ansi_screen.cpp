#include "files/ansi_screen.h"

#include <algorithm>
#include <vector>

namespace tolvarek {

namespace {

constexpr char kEscape = '\x1b';
constexpr int kLargestParameter = 9999;
// The VGA colour of each of the eight ANSI colours (black, red, green, yellow, blue, magenta,
// cyan, white): the two orders differ.
constexpr std::array<std::uint8_t, 8> kVgaColourOfAnsi{0, 4, 2, 6, 1, 5, 3, 7};

bool IsParameterByte(char byte) {
  return byte >= 0x20 && byte <= 0x3f;
}
bool IsFinalByte(char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// The numbers of a sequence's parameters, an empty one as 0.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (const char byte : parameters) {
    if (byte == ';') {
      numbers.push_back(0);
    } else if (byte >= '0' && byte <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (byte - '0'), kLargestParameter);
    }
  }
  return numbers;
}

// The terminal's cursor and pen, and the screen it draws on.
class AnsiTerminal {
 public:
  void Take(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      const char byte = bytes[at++];
      if (byte == kEscape) {
        at = TakeEscape(bytes, at);
      } else if (byte == '\r') {
        column_ = 1;
      } else if (byte == '\n') {
        row_ = std::min(row_ + 1, kScreenRows);
      } else {
        Put(static_cast<std::uint8_t>(byte));
      }
    }
  }

  const ColourScreen& Screen() const { return screen_; }

 private:
  // What follows an ESC: a control sequence is taken whole; an ESC that begins none is dropped.
  // Returns where the bytes after it begin.
  std::size_t TakeEscape(std::string_view bytes, std::size_t at) {
    if (at == bytes.size() || bytes[at] != '[') return at;
    const std::size_t parametersAt = ++at;
    while (at < bytes.size() && IsParameterByte(bytes[at])) ++at;
    if (at < bytes.size() && IsFinalByte(bytes[at])) {
      Act(bytes[at], bytes.substr(parametersAt, at - parametersAt));
      ++at;
    }
    return at;
  }

  void Act(char final, std::string_view parameters) {
    const std::vector<int> numbers = Numbers(parameters);
    if (final == 'H') {
      row_ = std::clamp(numbers[0], 1, kScreenRows);
      column_ = std::clamp(numbers.size() > 1 ? numbers[1] : 1, 1, kScreenColumns);
    } else if (final == 'J' && numbers[0] == 2) {
      for (ColourRow& row : screen_) row.fill(Pen(' '));
      row_ = column_ = 1;
    } else if (final == 'm') {
      for (const int number : numbers) SetColour(number);
    }
  }

  void SetColour(int number) {
    if (number == 0) {
      foreground_ = 7;
      background_ = 0;
      bright_ = false;
    } else if (number == 1) {
      bright_ = true;
    } else if (number >= 30 && number <= 37) {
      foreground_ = kVgaColourOfAnsi[static_cast<std::size_t>(number - 30)];
    } else if (number >= 40 && number <= 47) {
      background_ = kVgaColourOfAnsi[static_cast<std::size_t>(number - 40)];
    }
  }

  ColourCell Pen(std::uint8_t byte) const {
    return {byte, static_cast<std::uint8_t>(foreground_ + (bright_ ? 8 : 0)), background_};
  }

  void Put(std::uint8_t byte) {
    if (column_ > kScreenColumns) {
      if (row_ == kScreenRows) return;
      ++row_;
      column_ = 1;
    }
    screen_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = Pen(byte);
    ++column_;
  }

  ColourScreen screen_{};
  int row_ = 1;
  int column_ = 1;  // 81 once the row is full
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  bool bright_ = false;
};

}  // namespace

ColourScreen ScreenOfAnsi(std::string_view bytes) {
  AnsiTerminal terminal;
  terminal.Take(bytes);
  return terminal.Screen();
}

}  // namespace tolvarek
