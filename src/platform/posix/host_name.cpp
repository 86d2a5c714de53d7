/*
 * Converts to code page 437 first, so that upper-casing and the DOS name check see one byte per
 * character.
 */
#include "platform/posix/host_name.h"

#include "platform/cp437.h"
#include "platform/dos_name.h"

namespace tolvarek {

std::optional<std::string> DosNameOfHostName(std::string_view hostName) {
  std::optional<std::string> name = Utf8ToCp437(hostName);
  if (!name) return std::nullopt;
  for (char& c : *name) c = DosUpperCase(c);
  if (!IsDosName(*name)) return std::nullopt;
  return name;
}

}  // namespace tolvarek
