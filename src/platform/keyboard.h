#pragma once

#include <optional>

namespace tolvarek {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // True when standard input is not a terminal.
  virtual bool IsRedirected() const = 0;
  // Waits for one key that produces a character and returns it without echo; keys that produce
  // none (function and cursor keys, Alt with a key) are skipped. With redirected input, the next
  // byte. Nothing when the input is exhausted.
  virtual std::optional<char> ReadKey() = 0;
  // Waits for one key of any kind, a cursor or function key as well as one with a character,
  // without echo. With redirected input, the next byte, or nothing at all when it is exhausted.
  virtual void AwaitAnyKey() = 0;
  // Forgets every key typed ahead.
  virtual void DiscardTypeAhead() = 0;
};

}  // namespace tolvarek
