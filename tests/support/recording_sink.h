#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/output_sink.h"

namespace tolvarek {

// An output that keeps every byte written to it, for the displays: a stream's, or a terminal's
// of the given window. A display's drawing thread may write to it while the test waits.
class RecordingSink : public TerminalSink {
 public:
  explicit RecordingSink(WindowSize window = {}) : window_(window) {}

  void Write(std::string_view bytes) override {
    const std::lock_guard lock(mutex_);
    recorded_.append(bytes);
    grew_.notify_all();
  }
  void WritePieces(std::span<const std::string_view> pieces) override {
    const std::lock_guard lock(mutex_);
    for (const std::string_view piece : pieces) recorded_.append(piece);
    grew_.notify_all();
  }
  WindowSize Window() const override {
    const std::lock_guard lock(mutex_);
    return window_;
  }
  // The window as the user just resized it.
  void Resize(WindowSize window) {
    const std::lock_guard lock(mutex_);
    window_ = window;
  }

  // Everything written so far.
  std::string Output() const {
    const std::lock_guard lock(mutex_);
    return recorded_;
  }
  // What was written since the last TakeOutput.
  std::string TakeOutput() {
    const std::lock_guard lock(mutex_);
    std::string output = recorded_.substr(taken_);
    taken_ = recorded_.size();
    return output;
  }
  // Waits until what was written and not taken holds the text; false if it never does.
  bool AwaitOutput(std::string_view text) {
    std::unique_lock lock(mutex_);
    return grew_.wait_for(lock, std::chrono::seconds(10),
                          [&] { return recorded_.find(text, taken_) != std::string::npos; });
  }

 private:
  WindowSize window_;
  mutable std::mutex mutex_;
  std::condition_variable grew_;
  std::string recorded_;
  std::size_t taken_ = 0;
};

}  // namespace tolvarek
