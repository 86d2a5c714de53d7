#pragma once

#include <string>

namespace tolvarek {

// What the sysop is told beside the console about a failure, in the host's terms: the host path
// of the file it concerns, the operation, and the cause ("./work/CALLERS.LOG", "cannot open",
// "No such file or directory"). The error number alone names no file.
struct HostDetail {
  std::string Path;
  std::string Operation;
  std::string Cause;
};

// "path: operation: cause", the parts that are empty left out.
std::string HostDetailText(const HostDetail& detail);

}  // namespace tolvarek
