#pragma once

#include <cstdint>
#include <string>

#include "textio/input_file.h"

namespace tolvarek {

// Field reads: the fields of a file are separated by commas and line ends. Spaces before a field
// are skipped; error 62 when the end of the file comes first. A read that fails leaves the
// position where it broke off: the caller puts it back.

// A text field: quoted (everything up to the closing quote, commas and line ends included) or
// unquoted (up to a comma or CR, LFs dropped, leading blanks and trailing spaces trimmed).
std::string ReadInputTextField(InputFile& file);
// An integer field: up to a comma, CR or space, valued as IntegerFieldValue does.
std::int16_t ReadInputIntegerField(InputFile& file);

}  // namespace tolvarek
