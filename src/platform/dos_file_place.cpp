/*
 * Compares places by file identity, or by folder and name without regard to case.
 */
#include "platform/dos_file_place.h"

#include <algorithm>

#include "platform/dos_name.h"

namespace tolvarek {

namespace {

bool SameNameInFolder(const DosFilePlace& a, const DosFilePlace& b) {
  return a.Folder == b.Folder && std::ranges::equal(a.Name, b.Name, [](char x, char y) {
           return DosUpperCase(x) == DosUpperCase(y);
         });
}

}  // namespace

bool IsOneFile(const DosFilePlace& a, const DosFilePlace& b) {
  if (a.File && b.File && *a.File == *b.File) return true;
  // Also reached when both files exist with different identities.
  return SameNameInFolder(a, b);
}

bool LeadsWhereItLed(const DosFilePlace& before, const DosFilePlace& now) {
  // An empty optional never equals a filled one, so a file that appeared or vanished counts as a
  // change.
  if (before.File || now.File) return before.File == now.File;
  return SameNameInFolder(before, now);
}

}  // namespace tolvarek
