#pragma once

#include <memory>
#include <string>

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

// Each host family defines these in its folder under src/platform/. OpenHostPlatform is the one
// host call of main; rootDirectory is the host directory that becomes drive C:.
std::unique_ptr<HostPlatform> OpenHostPlatform(const std::string& rootDirectory);
// The file system of the platform alone.
std::unique_ptr<DosFileSystem> OpenHostFileSystem(const std::string& rootDirectory);

}  // namespace tolvarek
