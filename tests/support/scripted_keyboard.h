#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace tolvarek {

// A keyboard that types the keys it was given, then reports its input exhausted.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::string_view keys = "", bool redirected = true)
      : keys_(keys.begin(), keys.end()), redirected_(redirected) {}

  bool IsRedirected() const override { return redirected_; }
  std::optional<char> ReadKey() override {
    ++KeysAwaited;
    if (keys_.empty()) return std::nullopt;
    const char key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void AwaitAnyKey() override { ReadKey(); }
  void DiscardTypeAhead() override { ++Discards; }

  int KeysAwaited = 0;
  int Discards = 0;

 private:
  std::deque<char> keys_;
  bool redirected_;
};

}  // namespace tolvarek
