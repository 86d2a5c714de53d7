#pragma once

#include <cstdint>
#include <string>

#include "textio/declared_encoding.h"
#include "textio/input_file.h"

namespace tolvarek {

// The reads a statement makes of an open input file, each whole or not at all: one that fails
// leaves the file where it stood, and one that failed on the file's bytes rather than on the disk
// says where (the line, the byte offset).

// Whether the reads have reached the end (the physical end, or a Ctrl-Z).
bool AtEndOfInput(InputFile& file);
// One whole line without its line end into line; the line is read into scratch first and
// swapped into line only when the read succeeds.
void ReadLineOfInput(InputFile& file, std::string& line, std::string& scratch);
std::string ReadTextFieldOfInput(InputFile& file);
std::int16_t ReadIntegerFieldOfInput(InputFile& file);
// Takes a byte-order mark at the start of the file: the encoding it declares, Cp437 for none.
TextEncoding TakeByteOrderMarkOfInput(InputFile& file);

}  // namespace tolvarek
