#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace tolvarek {

// What makes a history file one that a run will not add to (a header it does not know, a line
// that is no record), in words for the sysop. The file is left as it is.
class HistoryDamage : public std::exception {
 public:
  explicit HistoryDamage(std::string description)
      : description_(std::make_shared<const std::string>(std::move(description))) {}
  const std::string& Description() const { return *description_; }
  const char* what() const noexcept override { return description_->c_str(); }

 private:
  // Shared, so that copies of the exception cannot throw.
  std::shared_ptr<const std::string> description_;
};

}  // namespace tolvarek
