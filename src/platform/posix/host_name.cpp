#include "platform/posix/host_name.h"

#include <algorithm>
#include <cstddef>

#include "platform/cp437.h"

namespace tolvarek {

namespace {

constexpr std::string_view kRefusedCharacters = "\"*+,./:;<=>?[\\]|";
constexpr std::size_t kNamePartLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool IsNameCharacter(char c) {
  return static_cast<unsigned char>(c) >= 32 &&
         kRefusedCharacters.find(c) == std::string_view::npos;
}

bool IsNamePiece(std::string_view piece, std::size_t maxLength) {
  return !piece.empty() && piece.size() <= maxLength &&
         std::all_of(piece.begin(), piece.end(), IsNameCharacter);
}

}  // namespace

bool IsDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return IsNamePiece(name, kNamePartLength);
  return IsNamePiece(name.substr(0, dot), kNamePartLength) &&
         IsNamePiece(name.substr(dot + 1), kExtensionLength);
}

std::optional<std::string> DosNameOfHostName(std::string_view hostName) {
  std::optional<std::string> name = Utf8ToCp437(hostName);
  if (!name) return std::nullopt;
  for (char& c : *name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  if (!IsDosName(*name)) return std::nullopt;
  return name;
}

}  // namespace tolvarek
