#pragma once

#include <string>
#include <vector>

namespace tolvarek {

struct ChildResult {
  int Status = -1;  // the exit status, or 128 + the signal that ended it
  std::string Output;
  std::string Error;
};

// Runs a program in a directory with the given bytes as its standard input and its output
// captured, and waits for it.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input = "");

// Whether a program is on the PATH.
bool HaveProgram(const std::string& name);

}  // namespace tolvarek
