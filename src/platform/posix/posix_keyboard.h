#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/posix/terminal_modes.h"

namespace tolvarek {

// The keyboard of the terminal on standard input, or the bytes of a redirected standard input.
// On a terminal, keys are read in raw mode, and only while a key is awaited.
class PosixKeyboard : public Keyboard {
 public:
  // How long the rest of a key's escape sequence may take to arrive after its ESC.
  static constexpr std::chrono::milliseconds kSequenceGap{30};

  // Redirected input: the bytes of fd.
  explicit PosixKeyboard(int fd);
  // The keyboard of the terminal whose modes these are.
  explicit PosixKeyboard(PosixTerminalModes& terminal);

  bool IsRedirected() const override { return terminal_ == nullptr; }
  std::optional<char> ReadKey() override;
  void AwaitAnyKey() override;
  void DiscardTypeAhead() override;

 private:
  // The next whole key; nothing when the terminal can no longer be read.
  std::optional<DecodedKey> ReadTerminalKey();

  int fd_;
  PosixTerminalModes* terminal_ = nullptr;
  // Bytes read from the terminal that do not yet make a whole key.
  std::string unread_;
};

}  // namespace tolvarek
