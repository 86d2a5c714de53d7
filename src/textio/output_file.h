#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"

namespace tolvarek {

// An open output file: its buffer, its print column, and the rule that an output file never
// appends (its old contents are cut away before its first block is written, or at its close).
class OutputFile {
 public:
  OutputFile(DosFileSystem& fileSystem, DosHandle handle);

  // Hands the bytes of one whole print statement to the file: either all of them are taken, or,
  // when writing a full buffer fails, none, and the buffer still holds exactly what it held.
  void AppendStatement(std::string_view bytes);
  // How many bytes a statement may have and still be taken without writing a block.
  std::size_t Room() const;
  // Writes everything that waits in the buffer (cutting the old contents first if that is still
  // due).
  void Flush();

  // The 0-based column at which the next character of the current line stands (an 8-bit
  // counter).
  std::uint8_t PrintColumn() const { return printColumn_; }
  void SetPrintColumn(std::uint8_t column) { printColumn_ = column; }

  DosHandle Handle() const { return handle_; }

 private:
  DosFileSystem& fileSystem_;
  DosHandle handle_;
  std::string pending_;
  std::uint64_t diskOffset_ = 0;
  bool discardOldContents_ = true;
  std::uint8_t printColumn_ = 0;
};

}  // namespace tolvarek
