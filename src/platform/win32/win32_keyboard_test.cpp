/*
 * Checks the two key event functions with tables of made-up events, then the keyboard over a pipe,
 * a null handle and a console. The pipe and console tests queue their input first and read it
 * afterwards on the same thread, so a read with nothing queued and the input still open would
 * hang. The console test is skipped where no console is present.
 */
#include "platform/win32/win32_keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/windows_console.h"

namespace tolvarek {
namespace {

// The scan code stays zero, as neither CharacterOfKey nor IsKeyPress looks at it.
KEY_EVENT_RECORD Key(bool down, wchar_t character, WORD virtualKey, DWORD modifiers = 0) {
  KEY_EVENT_RECORD key{};
  key.bKeyDown = down ? TRUE : FALSE;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = virtualKey;
  key.uChar.UnicodeChar = character;
  key.dwControlKeyState = modifiers;
  return key;
}

TEST(CharacterOfKey, KeysWithACharacterAnswerTheRestAreIgnored) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD key;
    std::optional<char> character;
  };
  // Expected characters are code page 437 bytes: 0x81 for the u umlaut, 0x80 for U+00C7. The euro
  // sign and @ come with the same modifiers, so it is the code page that tells them apart.
  const Case cases[] = {
      {"c", Key(true, L'c', 'C'), 'c'},
      {"shifted Q", Key(true, L'Q', 'Q', SHIFT_PRESSED), 'Q'},
      {"Enter", Key(true, L'\r', VK_RETURN), '\r'},
      {"Esc", Key(true, L'\x1b', VK_ESCAPE), '\x1b'},
      {"Ctrl-C as a key", Key(true, L'\x03', 'C', LEFT_CTRL_PRESSED), '\x03'},
      {"a digit", Key(true, L'7', '7'), '7'},
      {"u umlaut", Key(true, L'\u00fc', 0xBA), '\x81'},
      {"a character code page 437 lacks",
       Key(true, L'\u20ac', 'E', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), std::nullopt},
      {"AltGr with Q", Key(true, L'@', 'Q', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), '@'},
      {"the key let go", Key(false, L'c', 'C'), std::nullopt},
      {"right arrow", Key(true, 0, VK_RIGHT, ENHANCED_KEY), std::nullopt},
      {"F1", Key(true, 0, VK_F1), std::nullopt},
      {"Home", Key(true, 0, VK_HOME, ENHANCED_KEY), std::nullopt},
      {"Page Down", Key(true, 0, VK_NEXT, ENHANCED_KEY), std::nullopt},
      {"Insert", Key(true, 0, VK_INSERT, ENHANCED_KEY), std::nullopt},
      {"Delete", Key(true, 0, VK_DELETE, ENHANCED_KEY), std::nullopt},
      {"Shift alone", Key(true, 0, VK_SHIFT, SHIFT_PRESSED), std::nullopt},
      {"Alt with C", Key(true, L'c', 'C', LEFT_ALT_PRESSED), std::nullopt},
      {"Alt with Q", Key(true, L'q', 'Q', RIGHT_ALT_PRESSED), std::nullopt},
      {"Alt 128 on the number pad, let go", Key(false, L'\u00c7', VK_MENU), '\x80'},
      {"half of a character beyond UTF-16's first plane", Key(true, wchar_t{0xD83D}, 0),
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterOfKey(c.key), c.character) << c.what;
}

// "Hit any key": every key pressed ends the wait, not a modifier alone.
TEST(IsKeyPress, AnyKeyDownButAModifierAlone) {
  struct Case {
    const char* what;
    KEY_EVENT_RECORD key;
    bool press;
  };
  // Alt with C, which gives no character in the table above, is a press here, so it ends a wait
  // where ReadKey would go on.
  const Case cases[] = {
      {"c", Key(true, L'c', 'C'), true},
      {"right arrow", Key(true, 0, VK_RIGHT, ENHANCED_KEY), true},
      {"F1", Key(true, 0, VK_F1), true},
      {"Alt with C", Key(true, L'c', 'C', LEFT_ALT_PRESSED), true},
      {"the key let go", Key(false, L'c', 'C'), false},
      {"Shift alone", Key(true, 0, VK_SHIFT, SHIFT_PRESSED), false},
      {"Ctrl alone", Key(true, 0, VK_CONTROL, LEFT_CTRL_PRESSED), false},
      {"Alt alone", Key(true, 0, VK_MENU, LEFT_ALT_PRESSED), false},
      {"Caps Lock", Key(true, 0, VK_CAPITAL), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsKeyPress(c.key), c.press) << c.what;
}

TEST(Win32Keyboard, RedirectedInputGivesItsBytesUntilItEnds) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  ASSERT_TRUE(::CreatePipe(&reading, &writing, nullptr, 0));
  // Five bytes: c, Esc, [, C and q, the middle three being what a terminal sends for the right
  // arrow.
  const std::string input = "c\x1b[Cq";
  DWORD written = 0;
  ASSERT_TRUE(
      ::WriteFile(writing, input.data(), static_cast<DWORD>(input.size()), &written, nullptr));
  ::CloseHandle(writing);
  Win32Keyboard keyboard(reading);
  EXPECT_TRUE(keyboard.IsRedirected());
  EXPECT_EQ(keyboard.ReadKey(), 'c');
  // Discarding leaves redirected bytes alone, so the wait takes the Esc and the next read starts
  // at [.
  keyboard.DiscardTypeAhead();
  keyboard.AwaitAnyKey();
  for (char expected : std::string("[Cq")) EXPECT_EQ(keyboard.ReadKey(), expected);
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  // At the end of the input the wait returns at once instead of hanging.
  keyboard.AwaitAnyKey();
  ::CloseHandle(reading);
}

TEST(Win32Keyboard, AProgramStartedWithoutInputReadsItExhausted) {
  // GetConsoleMode refuses a null handle, which makes the input count as redirected, and ReadFile
  // then fails on it.
  Win32Keyboard keyboard(nullptr);
  EXPECT_TRUE(keyboard.IsRedirected());
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
}

TEST(Win32KeyboardInAConsole, KeysOfTheConsoleTypedAheadAreTakenKeysWithoutACharacterSkipped) {
  const WindowsConsole console;
  if (!console.Present()) GTEST_SKIP() << WindowsConsole::kMissing;
  // The first read takes x; the second passes over its key-up, the arrow and Alt with C before it
  // gives q.
  console.Type({Key(true, L'x', 'X'), Key(false, L'x', 'X'), Key(true, 0, VK_RIGHT, ENHANCED_KEY),
                Key(true, L'c', 'C', LEFT_ALT_PRESSED), Key(true, L'q', 'Q')});
  Win32Keyboard keyboard(console.Input());
  EXPECT_FALSE(keyboard.IsRedirected());
  const DWORD modeBefore = console.InputMode();
  EXPECT_EQ(keyboard.ReadKey(), 'x');
  EXPECT_EQ(keyboard.ReadKey(), 'q');
  EXPECT_EQ(console.InputMode(), modeBefore);

  console.Type({Key(true, L'z', 'Z')});
  // Were the z still queued, the read below would give it instead of c.
  keyboard.DiscardTypeAhead();
  console.Type({Key(true, L'c', 'C')});
  EXPECT_EQ(keyboard.ReadKey(), 'c');

  console.Type({Key(true, 0, VK_SHIFT, SHIFT_PRESSED), Key(true, 0, VK_RIGHT, ENHANCED_KEY),
                Key(true, L'q', 'Q')});
  // Shift alone does not end the wait, the arrow does, and q stays queued for ReadKey.
  keyboard.AwaitAnyKey();
  EXPECT_EQ(keyboard.ReadKey(), 'q');
  EXPECT_EQ(console.InputMode(), modeBefore);
}

}  // namespace
}  // namespace tolvarek
