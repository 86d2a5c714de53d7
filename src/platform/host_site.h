#pragma once

namespace tolvarek {

// What a refused host call was working on, which decides what a missing name means when a
// host's error code becomes a DOS failure.
enum class HostSite {
  Directory,  // a directory on the way to a file, or one being listed
  File,       // an existing file, or an open one
  NewFile,    // a file being created
};

}  // namespace tolvarek
