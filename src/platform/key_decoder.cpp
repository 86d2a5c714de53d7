#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace tolvarek {

namespace {

constexpr char kEscape = '\x1b';

DecodedKey GivesCharacter(char character, std::size_t consumed) {
  return {KeyOutcome::Character, character, consumed};
}

DecodedKey GivesNoCharacter(std::size_t consumed) {
  return {KeyOutcome::NoCharacter, 0, consumed};
}

DecodedKey Unfinished(std::string_view bytes, bool moreMayFollow) {
  return moreMayFollow ? DecodedKey{} : GivesNoCharacter(bytes.size());
}

bool IsFinalByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}
bool IsParameterByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

// ESC '[' or ESC 'O', parameter and intermediate bytes, one final byte: a cursor or function
// key. The Linux console sends F1 to F5 as ESC '[' '[' and a letter.
DecodedKey DecodeControlSequence(std::string_view bytes, bool moreMayFollow) {
  std::size_t at = 2;
  if (bytes[1] == '[' && bytes.size() > at && bytes[at] == '[') ++at;
  for (; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsFinalByte(byte)) return GivesNoCharacter(at + 1);
    // A broken-off sequence: the byte that interrupts it is a key of its own.
    if (!IsParameterByte(byte)) return GivesNoCharacter(at);
  }
  return Unfinished(bytes, moreMayFollow);
}

DecodedKey DecodeEscape(std::string_view bytes, bool moreMayFollow) {
  if (bytes.size() == 1) return moreMayFollow ? DecodedKey{} : GivesCharacter(kEscape, 1);
  if (bytes[1] == '[' || bytes[1] == 'O') return DecodeControlSequence(bytes, moreMayFollow);
  // Alt with a key: ESC before the key's own bytes, which may be a sequence of their own (Alt
  // with a cursor key).
  const DecodedKey key = DecodeKey(bytes.substr(1), moreMayFollow);
  if (key.Outcome == KeyOutcome::Incomplete) return key;
  return GivesNoCharacter(1 + key.Consumed);
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

DecodedKey DecodeUtf8Character(std::string_view bytes, bool moreMayFollow) {
  const std::size_t length = Utf8Length(static_cast<unsigned char>(bytes[0]));
  if (length == 1) return GivesNoCharacter(1);
  for (std::size_t at = 1; at < length; ++at) {
    if (at == bytes.size()) return Unfinished(bytes, moreMayFollow);
    if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80) return GivesNoCharacter(at);
  }
  const auto cp437 = Utf8ToCp437(bytes.substr(0, length));
  if (cp437 && cp437->size() == 1) return GivesCharacter(cp437->front(), length);
  return GivesNoCharacter(length);
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool moreMayFollow) {
  if (bytes.empty()) return {};
  if (bytes[0] == kEscape) return DecodeEscape(bytes, moreMayFollow);
  if (static_cast<unsigned char>(bytes[0]) < 0x80) return GivesCharacter(bytes[0], 1);
  return DecodeUtf8Character(bytes, moreMayFollow);
}

}  // namespace tolvarek
