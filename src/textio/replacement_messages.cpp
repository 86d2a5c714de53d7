/*
 * Builds the one-line texts about files replaced or written in place, each starting with the path
 * as the caller gave it; nothing here touches a file.
 */
#include "textio/replacement_messages.h"

namespace tolvarek {

std::string LeftoverRemovedMessage(std::string_view hostPath) {
  return std::string(hostPath) +
         ": something was left at this scratch name of the program; it was removed (as a name: "
         "a link there goes, not the file it points to)";
}

std::string NotKeptMessage(std::string_view hostPath, std::string_view notKept) {
  // notKept must read on from "but", since it ends the sentence.
  return std::string(hostPath) + ": replaced, but " + std::string(notKept);
}

std::string WrittenInPlaceMessage(std::string_view hostPath) {
  return std::string(hostPath) +
         ": its folder takes no new file, so it was written in place rather than replaced (a "
         "failure while it is written can leave it cut short)";
}

}  // namespace tolvarek
