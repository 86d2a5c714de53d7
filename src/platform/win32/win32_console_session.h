#pragma once

namespace tolvarek {

// The console the program runs in, for the length of the run. A console on standard output is
// switched to take the display's terminal sequences (virtual terminal processing, with the
// cursor kept on the last column after its cell is written, as a terminal keeps it); its modes
// and those of a console on standard input are put back as they were when the run ends, also
// when Ctrl-C, Ctrl-Break or closing the window ends it. Such an end is exit status 130, as on
// Linux, whatever standard output is, and removes the scratch file of a replacement in progress.
class Win32ConsoleSession {
 public:
  Win32ConsoleSession();
  ~Win32ConsoleSession();
  Win32ConsoleSession(const Win32ConsoleSession&) = delete;
  Win32ConsoleSession& operator=(const Win32ConsoleSession&) = delete;

  // Whether standard output is a console that draws the screen. A console that cannot take
  // terminal sequences (one older than Windows 10, or the legacy console) gets the byte stream.
  bool DrawsTheScreen() const { return drawsTheScreen_; }

 private:
  bool drawsTheScreen_ = false;
};

}  // namespace tolvarek
