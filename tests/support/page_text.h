#pragma once

#include <string>
#include <vector>

namespace tolvarek {

// The text of a web page's screen (its <pre>), markup taken out and entities read, row by row:
// what a reader of the page selects and copies.
std::vector<std::string> PageScreenRows(const std::string& html);

}  // namespace tolvarek
