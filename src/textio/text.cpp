/*
 * Byte-string functions whose positions count from 1, with 0 for not found; arguments out of range
 * raise IllegalFunctionCall.
 */
#include "textio/text.h"

#include "textio/error_number.h"

namespace tolvarek {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseByte(c);
  return upper;
}

std::int64_t FindText(std::string_view text, std::string_view pattern) {
  // Without this an empty pattern would be found at 1 in an empty text, as it is in any other
  // text.
  if (text.empty()) return 0;
  const std::size_t at = text.find(pattern);
  return at == std::string_view::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::string MidText(std::string_view text, std::int64_t start, std::int64_t count) {
  if (start < 1 || count < 0) Raise(ErrorNumber::IllegalFunctionCall);
  const auto from = static_cast<std::size_t>(start - 1);
  // A start past the end gives an empty text, not an error; a count past the end is cut, so "abc"
  // from 2 for 9 gives "bc".
  if (from >= text.size()) return {};
  return std::string(text.substr(from, static_cast<std::size_t>(count)));
}

std::string CharText(int code) {
  if (code < 0 || code > 255) Raise(ErrorNumber::IllegalFunctionCall);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

std::string JoinText(std::string_view a, std::string_view b) {
  if (a.size() + b.size() > kMaxTextLength) Raise(ErrorNumber::IllegalFunctionCall);
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

}  // namespace tolvarek
