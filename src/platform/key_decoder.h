#pragma once

#include <cstddef>
#include <string_view>

namespace tolvarek {

enum class KeyOutcome {
  // A key that gives a character: a letter, a digit, Enter (CR), a lone Esc, a control key.
  Character,
  // A key that gives none: a cursor or function key, Alt with a key. It is skipped whole.
  NoCharacter,
  // The bytes so far begin a key; only the bytes still to come tell which.
  Incomplete,
};

struct DecodedKey {
  KeyOutcome Outcome = KeyOutcome::Incomplete;
  char Character = 0;  // a code page 437 byte, with Outcome Character
  std::size_t Consumed = 0;
};

// The first key in the bytes that a terminal sent for its keyboard. moreMayFollow says whether
// further bytes of the same key may still arrive; when they cannot, an unfinished sequence is
// decided with what is there (ESC alone is the Esc key). Characters typed as UTF-8 give their
// code page 437 byte; those it lacks give no character.
DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow);

}  // namespace tolvarek
