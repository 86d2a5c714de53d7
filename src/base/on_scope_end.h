#pragma once

#include <utility>

namespace tolvarek {

// Runs a function when the scope it was made in ends, however it ends, so that what the scope
// changed for a while is put back as it found it: `OnScopeEnd restore([&] { ... });`. Dismissed,
// it runs nothing (a read that succeeded keeps where it got to).
template <typename Function>
class OnScopeEnd {
 public:
  explicit OnScopeEnd(Function function) : function_(std::move(function)) {}
  ~OnScopeEnd() {
    if (armed_) function_();
  }
  OnScopeEnd(const OnScopeEnd&) = delete;
  OnScopeEnd& operator=(const OnScopeEnd&) = delete;

  void Dismiss() { armed_ = false; }

 private:
  Function function_;
  bool armed_ = true;
};

}  // namespace tolvarek
