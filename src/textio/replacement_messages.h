#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// What the sysop is told of a replacement beside the console, one line each, in the host's terms.
// Something a run before left at a scratch name (a run that was killed), which was removed.
std::string LeftoverRemovedMessage(std::string_view hostPath);
// A file replaced whose owner, group, mode or ACL the new file could not take (notKept says which).
std::string NotKeptMessage(std::string_view hostPath, std::string_view notKept);
// A file whose folder takes no new file, so that it was written where it stands.
std::string WrittenInPlaceMessage(std::string_view hostPath);

}  // namespace tolvarek
