#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvarek {

// The line rules of a caller log written out a second time, over the whole file at once and
// without the readers' buffers, so that the fuzz targets check the readers against the rules
// rather than against themselves.

// The lines that ReadLine gives, one after another, until the end-of-file test says true: the
// file ends at its first Ctrl-Z; a line ends at a CR (with an LF right after it) unless the CR
// follows LFs; NULs are dropped but keep a file from being at its end. In a file in whose first
// 64 KiB the LFs that follow no CR outnumber the CRs, such an LF ends a line as a CR does.
std::vector<std::string> ReferenceLines(std::string_view file);

// What CALLBACK.LOG holds once the archive step has moved a log: every line followed by CR LF,
// then everything from the first Ctrl-Z to the physical end, unchanged.
std::string ReferenceArchive(std::string_view log);

}  // namespace tolvarek
