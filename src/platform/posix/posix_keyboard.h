#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/posix/terminal_modes.h"
#include "platform/terminal_display.h"

namespace tolvarek {

// The keyboard of the terminal on standard input, or the bytes of a redirected standard input.
// On a terminal, keys are read in raw mode, and only while a key is awaited; the wait wakes for
// a signal and draws what it asked of the screen (a resized window, the way back from Ctrl-Z).
class PosixKeyboard : public Keyboard {
 public:
  // How long the rest of a key's escape sequence may take to arrive after its ESC.
  static constexpr std::chrono::milliseconds kSequenceGap{30};

  // Redirected input: the bytes of fd.
  explicit PosixKeyboard(int fd);
  // How often a key wait in the background looks whether the shell has brought the program to
  // the foreground, which it does without a signal to a program that runs.
  static constexpr std::chrono::milliseconds kForegroundCheck{100};

  // The keyboard of the terminal whose modes these are; display is the screen drawn on it, if
  // any.
  explicit PosixKeyboard(PosixTerminalModes& terminal, TerminalDisplay* display = nullptr);

  bool IsRedirected() const override { return terminal_ == nullptr; }
  std::optional<char> ReadKey() override;
  void AwaitAnyKey() override;
  void DiscardTypeAhead() override;

 private:
  // The next whole key; nothing when the terminal can no longer be read.
  std::optional<DecodedKey> ReadTerminalKey();
  // Whether a byte arrives within the time (none: no limit).
  bool KeyArrives(std::optional<std::chrono::milliseconds> timeout);

  int fd_;
  PosixTerminalModes* terminal_ = nullptr;
  TerminalDisplay* display_ = nullptr;
  // Bytes read from the terminal that do not yet make a whole key.
  std::string unread_;
};

}  // namespace tolvarek
