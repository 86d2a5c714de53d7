#pragma once

#include <string>
#include <string_view>

#include "platform/display.h"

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

// A row of the screen without its trailing blanks.
inline std::string RowText(const ScreenImage& screen, int row) {
  const auto& cells = screen.Cells[static_cast<std::size_t>(row - 1)];
  std::string text(cells.begin(), cells.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace tolvarek
