#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/line_platform.h"
#include "platform/platform.h"

namespace tolvarek {

// The machine under the program as the host gives it: the file system on a host directory as
// drive C:, standard output as the console (drawn on a terminal, or a byte stream when
// redirected), standard input as the keyboard, and the host's calendar. It owns all of them, and
// whatever the host process needs set up for the run, until it is destroyed.
class HostPlatform {
 public:
  virtual ~HostPlatform() = default;

  virtual Platform View() = 0;
};

// The machine under setting up a board, as the host gives it: the file system on a host directory
// as drive C:, standard input and output as a line terminal, standard error, and the calendar. It
// owns them, and makes the signals that end the program remove a scratch file being written,
// until it is destroyed.
class HostLinePlatform {
 public:
  virtual ~HostLinePlatform() = default;

  virtual LinePlatform View() = 0;
};

// Each host family defines these in its folder under src/platform/. OpenHostPlatform,
// OpenHostLinePlatform and HostArguments are the host calls of main; rootDirectory is the host
// directory that becomes drive C:.
std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory);
std::unique_ptr<HostLinePlatform> OpenHostLinePlatform(const std::string& rootDirectory);
// The arguments after the program's name, in UTF-8 (a host path among them, --html's). Windows
// gives main its command line in the ANSI code page, which cannot spell every file name, so there
// they are taken from the wide command line.
std::vector<std::string> HostArguments(int argc, char** argv);
// The file system of the platform alone.
std::unique_ptr<DosFileSystem> OpenHostFileSystem(const std::string& rootDirectory);

}  // namespace tolvarek
