/*
 * Turns the console's key events, or the bytes of a redirected input, into single characters. The
 * constructor settles which of the two the handle is, and the reading methods branch on that. On a
 * console ReadConsoleKey and AwaitAnyKey hold a KeyWaitMode, pull events from NextKeyEvent and put
 * each to CharacterOfKey or IsKeyPress, until one is accepted or the console cannot be read.
 */
#include "platform/win32/win32_keyboard.h"

#include <string>

#include "platform/cp437.h"
#include "platform/win32/wide_text.h"

namespace tolvarek {

namespace {

constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

std::optional<char> Cp437Of(wchar_t character) {
  if (character < 0x80) return static_cast<char>(character);
  // One UTF-16 unit is converted by way of UTF-8, so half of a surrogate pair has no conversion
  // and gives nothing.
  const std::optional<std::string> utf8 = Utf8OfWide(std::wstring_view(&character, 1));
  if (!utf8) return std::nullopt;
  const std::optional<std::string> cp437 = Utf8ToCp437(*utf8);
  if (!cp437 || cp437->size() != 1) return std::nullopt;
  return cp437->front();
}

// The console's key events as they come while a key is awaited: no terminal sequences for the
// cursor keys (the right arrow must not answer C), and Ctrl-C ends the run. The mode the console
// had is put back after the key.
class KeyWaitMode {
 public:
  explicit KeyWaitMode(HANDLE input) : input_(input) {
    saved_ = ::GetConsoleMode(input, &mode_) != 0;
    if (saved_) {
      ::SetConsoleMode(input, (mode_ & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT)) |
                                  ENABLE_PROCESSED_INPUT);
    }
  }
  ~KeyWaitMode() {
    if (saved_) ::SetConsoleMode(input_, mode_);
  }
  KeyWaitMode(const KeyWaitMode&) = delete;
  KeyWaitMode& operator=(const KeyWaitMode&) = delete;

 private:
  HANDLE input_;
  DWORD mode_ = 0;
  bool saved_ = false;
};

}  // namespace

std::optional<char> CharacterOfKey(const KEY_EVENT_RECORD& key) {
  if (key.uChar.UnicodeChar == 0) return std::nullopt;
  if (!key.bKeyDown) {
    // Letting Alt go is the one key-up that can give a character: with U+00C7 composed on the
    // number pad it gives 0x80.
    if (key.wVirtualKeyCode != VK_MENU) return std::nullopt;
    return Cp437Of(key.uChar.UnicodeChar);
  }
  const DWORD modifiers = key.dwControlKeyState;
  // Left Alt with C has an Alt bit and no Ctrl bit and stops here; AltGr sets both and goes on.
  if ((modifiers & kAlt) != 0 && (modifiers & kCtrl) == 0) return std::nullopt;
  return Cp437Of(key.uChar.UnicodeChar);
}

bool IsKeyPress(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return false;
  switch (key.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

Win32Keyboard::Win32Keyboard(HANDLE input) : input_(input) {
  DWORD mode = 0;
  redirected_ = ::GetConsoleMode(input, &mode) == 0;
}

// Redirected input: the next byte; its end, or an input the program was started without, ends
// it.
std::optional<char> Win32Keyboard::ReadKey() {
  if (!redirected_) return ReadConsoleKey();
  char byte = 0;
  DWORD got = 0;
  // A pipe whose writer has closed fails the call, while the end of a file succeeds with no byte;
  // both end the input.
  if (!::ReadFile(input_, &byte, 1, &got, nullptr) || got == 0) return std::nullopt;
  return byte;
}

void Win32Keyboard::AwaitAnyKey() {
  if (redirected_) {
    ReadKey();
    return;
  }
  const KeyWaitMode waiting(input_);
  for (;;) {
    const std::optional<KEY_EVENT_RECORD> key = NextKeyEvent();
    // A console that cannot be read ends the wait too, or the loop would never finish.
    if (!key || IsKeyPress(*key)) return;
  }
}

void Win32Keyboard::DiscardTypeAhead() {
  if (!redirected_) ::FlushConsoleInputBuffer(input_);
}

std::optional<char> Win32Keyboard::ReadConsoleKey() {
  const KeyWaitMode waiting(input_);
  for (;;) {
    const std::optional<KEY_EVENT_RECORD> key = NextKeyEvent();
    if (!key) return std::nullopt;
    if (const std::optional<char> character = CharacterOfKey(*key)) return character;
  }
}

std::optional<KEY_EVENT_RECORD> Win32Keyboard::NextKeyEvent() {
  for (;;) {
    INPUT_RECORD event{};
    DWORD got = 0;
    if (!::ReadConsoleInputW(input_, &event, 1, &got)) return std::nullopt;
    // Mouse, focus and window size records are taken from the buffer and dropped.
    if (got == 1 && event.EventType == KEY_EVENT) return event.Event.KeyEvent;
  }
}

}  // namespace tolvarek
