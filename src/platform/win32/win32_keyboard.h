#pragma once

#include <windows.h>

#include <optional>

#include "platform/keyboard.h"

namespace tolvarek {

// The keyboard of the console on standard input, read as the console's key events, or the bytes
// of a redirected standard input. Keys typed ahead wait in the console's input buffer until a
// key is awaited or the type-ahead is discarded.
class Win32Keyboard : public Keyboard {
 public:
  explicit Win32Keyboard(HANDLE input);

  bool IsRedirected() const override { return redirected_; }
  std::optional<char> ReadKey() override;
  void AwaitAnyKey() override;
  void DiscardTypeAhead() override;

 private:
  std::optional<char> ReadConsoleKey();
  // The console's next key event; nothing when the console cannot be read.
  std::optional<KEY_EVENT_RECORD> NextKeyEvent();

  HANDLE input_;
  bool redirected_;
};

// The code page 437 character of one key event of the console, if the key gives one: a key with
// a character (Enter, Esc, control keys included) when it goes down, or the character composed
// with Alt on the number pad when Alt is let go. Keys without one (cursor and function keys,
// Home, End, Page keys, Insert, Delete), Alt with a key, and characters code page 437 lacks give
// nothing. AltGr (Ctrl with Alt) gives its character.
std::optional<char> CharacterOfKey(const KEY_EVENT_RECORD& key);

// Whether the key event is a key pressed, with a character or without (a cursor or function
// key). Shift, Ctrl, Alt, the Windows keys and the lock keys alone press no key, as on DOS.
bool IsKeyPress(const KEY_EVENT_RECORD& key);

}  // namespace tolvarek
