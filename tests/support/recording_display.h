#pragma once

#include <string>
#include <string_view>

#include "platform/display.h"
#include "support/screen_text.h"

namespace tolvarek {

// A display that keeps what it was given: the flowing or stream output as bytes (a line end as
// CR LF), and the last screen image with the number of times one was handed over.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(bool isStream) : isStream_(isStream) {}

  bool IsStream() const override { return isStream_; }
  void WriteText(std::string_view cp437) override { Output.append(cp437); }
  void WriteLineEnd() override { Output.append("\r\n"); }
  void ShowScreen(const ScreenImage& screen) override {
    Shown = screen;
    ++ShowCount;
  }
  void Flush() override { ++FlushCount; }

  std::string Output;
  ScreenImage Shown;
  int ShowCount = 0;
  int FlushCount = 0;

 private:
  bool isStream_;
};

}  // namespace tolvarek
