#pragma once

namespace tolvarek {

// Only a to z have a capital: every other byte, the accented letters of code page 437 among
// them, stays as it is.
constexpr char UpperCaseByte(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace tolvarek
