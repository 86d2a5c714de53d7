#pragma once

#include <string>
#include <string_view>

namespace tolvarek {

// One spelling for every way of writing a full DOS name: slashes become backslashes, empty
// components ("\\" in a row) go, a to z become A to Z. "c:/work//x.log" and "C:\WORK\X.LOG" name
// the same file; the root is "C:\".
std::string CanonicalDosName(std::string_view fullName);

// The directory that holds a file or directory given by its canonical name ("C:\" for the root's
// entries, and for the root itself).
std::string_view CanonicalParent(std::string_view canonicalName);

}  // namespace tolvarek
