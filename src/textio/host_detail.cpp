/*
 * Joins a failure's host details into one string.
 */
#include "textio/host_detail.h"

namespace tolvarek {

std::string HostDetailText(const HostDetail& detail) {
  std::string text;
  for (const std::string* part : {&detail.Path, &detail.Operation, &detail.Cause}) {
    if (part->empty()) continue;
    // Tests text, not Path, so an empty Path leaves no leading separator.
    if (!text.empty()) text += ": ";
    text += *part;
  }
  return text;
}

}  // namespace tolvarek
