#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace tolvarek {

// The keyboard of the terminal on standard input, or the bytes of a redirected standard input.
// On a terminal, keys are read in raw mode, and only while a key is awaited: the terminal is put
// back right after, and also when a signal ends the program during the wait.
class PosixKeyboard : public Keyboard {
 public:
  // How long the rest of a key's escape sequence may take to arrive after its ESC.
  static constexpr std::chrono::milliseconds kSequenceGap{30};

  explicit PosixKeyboard(int fd);

  bool IsRedirected() const override { return redirected_; }
  std::optional<char> ReadKey() override;
  void DiscardTypeAhead() override;

 private:
  std::optional<char> ReadTerminalKey();

  int fd_;
  bool redirected_;
  // Bytes read from the terminal that do not yet make a whole key.
  std::string unread_;
};

}  // namespace tolvarek
