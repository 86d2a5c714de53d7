#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tolvarek {

// A fuzz input taken from the front: a few header bytes that steer the target, then texts.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, 0 once the input is used up.
  std::uint8_t TakeByte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  // The bytes up to the next separator, which is taken too; the rest when none follows.
  std::string_view TakeUpTo(std::string_view separator) {
    const std::size_t end = rest_.find(separator);
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + separator.size());
    return taken;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace tolvarek
