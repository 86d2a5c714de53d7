#pragma once

#include <string_view>

namespace tolvarek {

// Whether an 8.3 DOS name matches a pattern the way DOS matches them: name part and extension
// are compared on their own, "*" stands for the rest of its part (what follows it in that part is
// ignored) and "?" for one character or for none at the end of a part. So "*.*" matches every
// name, "*" only names without an extension, and "A?.LOG" both "A.LOG" and "AB.LOG".
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace tolvarek
